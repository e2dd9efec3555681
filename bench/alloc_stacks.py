#!/usr/bin/env python3
"""Folds the stacks QF_ALLOC_TRACE wrote into the commonest ones, symbolised with addr2line.

Usage (from the build tree, where the module paths in the file are relative to):
  alloc_stacks.py FILE [DEPTH] [COUNT] [--skip TEXT]
--skip drops stacks with a frame naming TEXT (e.g. tickSeconds, to see the steps' own).
"""
import collections
import re
import subprocess
import sys

args = [a for a in sys.argv[1:]]
skip_text = None
if '--skip' in args:
    i = args.index('--skip')
    skip_text = args[i + 1]
    del args[i:i + 2]
path = args[0]
depth = int(args[1]) if len(args) > 1 else 8
count = int(args[2]) if len(args) > 2 else 40
allocator = re.compile(r'qf::bench|^operator new|new_allocator|std::allocator|allocator_traits|'
                       r'_M_create|_M_allocate|^_start|__libc_start|^main$|benchmark::')

traces = [line.split() for line in open(path)]
addresses = collections.defaultdict(set)
for t in traces:
    for frame in t:
        module, address = frame.rsplit(':', 1)
        addresses[module].add(address)
names = {}
for module, found in addresses.items():
    found = sorted(found)
    out = subprocess.run(['addr2line', '-f', '-C', '-e', module] + found, capture_output=True,
                         text=True).stdout.split('\n')
    for i, address in enumerate(found):
        function = re.sub(r'\(.*', '', out[2 * i] if 2 * i < len(out) else '?')[:90]
        place = (out[2 * i + 1] if 2 * i + 1 < len(out) else '?').split('/')[-1]
        names[(module, address)] = f'{function} [{place}]'
stacks = collections.Counter()
kept = 0
for t in traces:
    frames = [names[tuple(f.rsplit(':', 1))] for f in t]
    if skip_text and any(skip_text in f for f in frames):
        continue
    kept += 1
    stacks[tuple(f for f in frames if not allocator.search(f))[:depth]] += 1
print(f'{len(traces)} allocations, {kept} shown')
for stack, n in stacks.most_common(count):
    print(n)
    for f in stack:
        print('   ', f)
