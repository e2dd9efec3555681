#!/usr/bin/env python3
"""Folds the stacks QF_ALLOC_TRACE wrote into the commonest ones, symbolised with addr2line
(inlined calls shown as frames of their own).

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
allocator = re.compile(r'qf::bench|alloc_counter\.cpp|^operator new|new_allocator|std::allocator|allocator_traits|'
                       r'_M_create|_M_allocate|^_start|__libc_start|^main$|benchmark::')

traces = [line.split() for line in open(path)]
addresses = collections.defaultdict(set)
for t in traces:
    for frame in t:
        module, address = frame.rsplit(':', 1)
        addresses[module].add(address)
# Each address names its inlined calls too (-i), innermost first; -a marks where an address's
# frames begin.
names = {}
for module, found in addresses.items():
    found = sorted(found)
    out = subprocess.run(['addr2line', '-a', '-f', '-C', '-i', '-e', module] + found, capture_output=True,
                         text=True).stdout.split('\n')
    current, i = None, 0
    while i < len(out):
        if re.fullmatch(r'0x[0-9a-f]+', out[i]):
            current = int(out[i], 16)
            names[(module, current)] = []
            i += 1
            continue
        if current is None or i + 1 >= len(out):
            i += 1
            continue
        function = re.sub(r'\(.*', '', out[i])[:90]
        place = out[i + 1].split('/')[-1]
        names[(module, current)].append(f'{function} [{place}]')
        i += 2
stacks = collections.Counter()
kept = 0
for t in traces:
    frames = []
    for f in t:
        module, address = f.rsplit(':', 1)
        frames += names.get((module, int(address, 16)), ['?'])
    if skip_text and any(skip_text in f for f in frames):
        continue
    kept += 1
    stacks[tuple(f for f in frames if not allocator.search(f))[:depth]] += 1
print(f'{len(traces)} allocations, {kept} shown')
for stack, n in stacks.most_common(count):
    print(n)
    for f in stack:
        print('   ', f)
