#!/usr/bin/env bash
# Records the fuzz targets' starting inputs from a devserver: real replies of the routes the
# targets read, as the client receives them. Run by hand when the replies change; the files
# are kept in corpus/. capture_corpus.sh [DEVSERVER_BINARY]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
bin=${1:-$root/build/release/tools/devserver/quillfen-devserver}
corpus=$here/corpus
work=$(mktemp -d)
out=$work/out
mkfifo "$out"
chat_salt=fuzz-chat-salt
chat_modulus=7919
"$bin" --data "$work/data" --port 0 --test-control --chat-port 0 --chat-salt "$chat_salt" \
  --chat-modulus "$chat_modulus" >"$out" 2>"$work/err" &
pid=$!
trap 'kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
exec 3<"$out"
read -r line <&3
port=${line#port }
url=http://127.0.0.1:$port
api=$url/api/v1.0.7-beta

# The run's control secret, as a header file (never on a command line).
printf 'X-Test-Control: %s\n' "$(tr -d '\n' <"$work/data/test-control.secret")" >"$work/control-header"
control() { curl -sf -X POST -H "@$work/control-header" "$url/__test/$1" "${@:2}"; }
# post PATH FILE [curl args...]: the reply body of a POST to PATH kept as FILE.
post() {
  local path=$1 file=$2
  mkdir -p "$(dirname "$file")"
  curl -s -X POST "$url/$path" -H "Authorization: Bearer $token" "${@:3}" -o "$file"
}

# chosen BYTE PATH FILE [curl args...]: the reply of a POST to PATH kept as FILE after the byte
# that chooses its reader (through a file: curl -o /dev/stdout truncates what came before).
chosen() {
  post "$2" "$work/reply" "${@:4}"
  mkdir -p "$(dirname "$3")"
  { printf "\\x$1"; cat "$work/reply"; } >"$3"
}

control clock -d time=1700000000 >/dev/null
player=$(control newplayer -d name=Fenwick)
id=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["id"])' "$player")
token=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["token"])' "$player")
control player -d id="$id" -d friendcount=3 -d tutorialstage=205 >/dev/null

# The chat service's frames, as a client receives them: a session that logs in, joins, hears
# another player and a whisper, makes a room, ignores and lists, and is dropped at the end; and
# a refused login.
chat_port=$(control chat -d action=state | python3 -c 'import json,sys; print(json.load(sys.stdin)["port"])')
other_player=$(control newplayer -d name=Cole)
other=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["id"])' "$other_player")
other_token=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["token"])' "$other_player")
# Each player's chat login key, as its own yard load hands it out.
chat_key() { curl -s -X POST "$url/base/load" -H "Authorization: Bearer $1" | python3 -c 'import json,sys; print(json.load(sys.stdin)["chatkey"])'; }
my_key=$(chat_key "$token")
other_key=$(chat_key "$other_token")
mkdir -p "$corpus/chat_frames"
python3 - "$corpus/chat_frames" "$chat_port" "$chat_salt" "$chat_modulus" "$id" "$other" "$url" "$work/control-header" "$my_key" "$other_key" <<'PY'
import hashlib, json, socket, struct, sys, time, urllib.request, urllib.parse
out, port, salt, modulus, me, other, url = sys.argv[1], int(sys.argv[2]), sys.argv[3], int(sys.argv[4]), sys.argv[5], sys.argv[6], sys.argv[7]
keys = {me: sys.argv[9], other: sys.argv[10]}

class Session:
    def __init__(self):
        self.sock = socket.create_connection(("127.0.0.1", port))
        self.sock.settimeout(0.2)
        self.got = b""
    def send(self, frame):
        text = json.dumps(frame, separators=(",", ":")).encode()
        self.sock.sendall(struct.pack(">I", len(text)) + text)
    def drain(self, wait=0.3):
        end = time.time() + wait
        while time.time() < end:
            try:
                chunk = self.sock.recv(65536)
            except socket.timeout:
                continue
            if not chunk:
                break
            self.got += chunk
    def login(self, name, good=True):
        n = 1234567
        digest = hashlib.md5((salt + keys[name] + name + str(n * (n % modulus))).encode()).hexdigest()
        if not good:
            digest = "0" * 32
        self.send({"k": "login", "user": name, "pass": digest, "zone": "Quillfen",
                   "params": {"hnumber": {"t": "long", "v": str(n)}, "pass": {"t": "utf", "v": digest}}})
        self.drain()

def ext(session, **params):
    session.send({"k": "ext", "cmd": "quillfen", "params": {k: {"t": "utf", "v": v} for k, v in params.items()}})
    session.drain()

a, b = Session(), Session()
a.login(me)
b.login(other)
a.send({"k": "join", "room": "World", "pass": "", "leaveOthers": False, "spectator": False}); a.drain()
b.send({"k": "join", "room": "World", "pass": "", "leaveOthers": False, "spectator": False}); b.drain(); a.drain()
# Names are outside text: markup in them must reach the panel as text.
ext(b, command="updatename", action="update", roomname="World", userid=other, displayname="[2] <b>Cole</b> & co")
b.send({"k": "public", "room": "World", "text": "Hello &amp; welcome"}); a.drain()
def frames(data):
    at = 0
    while at + 4 <= len(data):
        n = struct.unpack(">I", data[at:at + 4])[0]
        yield json.loads(data[at + 4:at + 4 + n])
        at += 4 + n
my_session = next(f["user"]["id"] for f in frames(a.got) if f["k"] == "login")
b.send({"k": "private", "to": my_session, "text": "psst",
        "params": {"sender": {"t": "utf", "v": other}, "receiver": {"t": "utf", "v": me}}}); a.drain()
ext(a, command="create_room", name="Sector-5")
ext(a, command="ignore", action="add", target=other, displayname="[3] <i>D'Arcy</i> & co")
ext(a, command="ignore", action="show")
ext(a, command="ignore", action="list")
ext(a, command="updatename", action="update", roomname="World", userid=me, displayname="[1] Fenwick")
ext(a, command="ignore", action="bogus")
b.send({"k": "leave", "room": "World"}); b.drain(); a.drain()
req = urllib.request.Request(url + "/__test/chat", headers={"X-Test-Control": open(sys.argv[8]).read().split(":", 1)[1].strip()}, data=urllib.parse.urlencode({"action": "drop", "user": me, "reason": "kick"}).encode(), method="POST")
urllib.request.urlopen(req).read()
a.drain()
open(out + "/session", "wb").write(a.got)
c = Session()
c.login(other, good=False)
open(out + "/refused_login", "wb").write(c.got)
PY

# Login: the reply to the token road, and a refusal.
post api/v1.0.7-beta/player/getinfo "$corpus/login_reply/getinfo" -d version=128 -d token="$token"
post api/v1.0.7-beta/player/getinfo "$corpus/login_reply/refused" -d version=128 -d token=not-a-token

# Yard load: a new player's empty yard, then a yard with buildings, resources and updates.
post base/load "$corpus/yard_load_reply/new_yard" -d userid= -d baseid=0 -d type=build
record='{"savetime":1699990000,"baseid":0,"basename":"Fen","baseseed":77,"id":912,"points":1200,
"credits":35,"resources":{"r1":1500,"r2":20,"r3":30,"r4":40},
"iresources":{"r1":5,"r2":6,"r3":7,"r4":8,"r1max":900},
"buildingdata":{"1":{"t":14,"X":0,"Y":0,"l":2},"2":{"t":1,"X":80,"Y":40,"l":1},
"3":{"t":6,"X":-100,"Y":60,"l":1},"4":{"t":17,"X":40,"Y":-80,"l":1}},
"mushrooms":{"l":[[1,10,12]],"s":1699999000},"lastupdate":0}'
control yard --data-urlencode userid="$id" --data-urlencode record="$record" >/dev/null
# Timed records for the yard's buildings, as the server keeps them and hands them back in a
# reply's "updates".
mkdir -p "$corpus/update_records"
n=0
for r in '[[1699999990,"BU",2],[1699999991,"BH",3,4242]]' '[[1699999993,"BS",4,2]]' \
         '[[1699999995,"DBU"],[1699999996,"BUC",2],[1699999997,"BF",3],[1699999998,"BFC",3]]'; do
  n=$((n + 1))
  if [[ $r == *'"BS"'* ]]; then
    # Storage is the server's own record, never a client's: set through the control, read back
    # with the yard's next load.
    control updates --data-urlencode token="$token" --data-urlencode records="$r" >/dev/null
    post base/load "$work/saveupdate$n" -d userid= -d baseid=0 -d type=build
    continue
  fi
  post base/saveupdate "$work/saveupdate$n" --data-urlencode baseid=0 --data-urlencode data="$r" \
    -d lastupdate=0 -d help=false
done
# A sign's records come from a visitor: its text into the visited yard, its price (at the
# catalogue's amounts) into the visitor's own, which hands it back on its next load.
owner_token=$token
visitor=$(control newplayer -d name=Ann)
vid=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["id"])' "$visitor")
token=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["token"])' "$visitor")
control player -d id="$vid" -d friendcount=3 -d tutorialstage=205 >/dev/null
post base/load "$work/visited" -d userid="$id" -d baseid=0 -d type=view
# Only the visitor's own sign takes its text: it is placed first.
post base/saveupdate "$work/sign_placed" --data-urlencode baseid=0 \
  --data-urlencode data='[[1699999991,"BP",52,{"id":5,"X":120,"Y":0}]]' -d lastupdate=0 -d help=false
post base/saveupdate "$work/sign_text" --data-urlencode baseid=0 \
  --data-urlencode data="[[1699999992,\"BT\",5,0,\"Hi\",$vid,\"Ann\",\"p.png\"]]" -d lastupdate=0 -d help=false
post base/saveupdate "$work/sign_price" --data-urlencode baseid=0 \
  --data-urlencode data='[[1699999994,"BE",0,100000,100000,100000,100000,0]]' -d lastupdate=-1 -d help=false
post base/load "$work/visitor_home" -d userid= -d baseid=0 -d type=build
token=$owner_token
python3 - "$corpus/update_records" "$work" <<'PY'
import json, sys
out, work = sys.argv[1], sys.argv[2]
def last(name):
    return json.load(open(work + "/" + name))["updates"][-1]
json.dump([last("saveupdate1"), last("sign_text")], open(out + "/building_records", "w"))
json.dump([last("saveupdate2"), last("visitor_home"), last("saveupdate3")],
          open(out + "/storage_and_spend_records", "w"))
PY
post base/load "$corpus/yard_load_reply/built_yard" -d userid= -d baseid=0 -d type=build

# Save and page replies of that yard.
post base/save "$corpus/save_reply/saved" -d baseid=0 -d basesaveid=0 -d resources='{"r1":1500}' \
  -d buildingdata="$(python3 -c 'import json,sys; print(json.dumps(json.loads(sys.argv[1])["buildingdata"]))' "$record")"
post base/updatesaved "$corpus/page_reply/paged" -d baseid=0 -d version=128 -d lastupdate=0 -d type=build
# The same page and save replies carrying the timed records the server handed back above.
python3 - "$corpus" <<'PY'
import json, sys
c = sys.argv[1]
records = json.load(open(c + "/update_records/building_records"))
for src, dst in (("page_reply/paged", "page_reply/paged_with_updates"), ("save_reply/saved", "save_reply/saved_with_updates")):
    reply = json.load(open(c + "/" + src))
    reply["updates"] = records
    json.dump(reply, open(c + "/" + dst, "w"))
PY

# The language file as the content server serves it.
mkdir -p "$corpus/language_file"
curl -sf "$url/gamestage/assets/english.json" -o "$corpus/language_file/english.json"
# A slice of it with markup and placeholders, small enough for the fuzzer to change quickly.
python3 - "$corpus/language_file" <<'PY'
import json, sys
texts = json.load(open(sys.argv[1] + "/english.json"))
keys = [k for k, v in texts.items() if isinstance(v, str) and ("#v" in v or "<" in v)][:24]
json.dump({k: texts[k] for k in ["msg_loading", "btn_retry", "err_loading_base"] + keys if k in texts},
          open(sys.argv[1] + "/marked_slice", "w"), ensure_ascii=False)
PY
# Markup: texts of the served language file that carry it (the inputs "formats" and
# "escaped_name", with the rest of the subset and escaped outside text, are made by hand).
mkdir -p "$corpus/html_markup"
python3 - "$corpus/language_file/english.json" "$corpus/html_markup" <<'PY'
import json, sys
texts = json.load(open(sys.argv[1]))
for key in ("ai_trojan_letter", "pop_helped_pl_1a"):
    open(sys.argv[2] + "/" + key, "w").write(texts[key])
PY

# The hex map's header as the server serves it, cut to its first 6 x 4 cells (the whole one is
# 500 x 500, too large to change quickly), and the same with a cell's record damaged.
mkdir -p "$corpus/hex_map_header"
curl -sf "$url/worldmapv3/header.json" -o "$work/header.json"
python3 - "$work/header.json" "$corpus/hex_map_header" <<'PY'
import json, sys
header = json.load(open(sys.argv[1]))
w = header["width"]
cells = [header["data"][y * w + x] for y in range(4) for x in range(6)]
json.dump({"width": 6, "height": 4, "data": cells}, open(sys.argv[2] + "/corner", "w"))
cells[3] = [cells[3]]
cells[5] = {"h": -1, "t": 300}
json.dump({"width": 6, "height": 4, "data": cells[:20]}, open(sys.argv[2] + "/damaged", "w"))
PY

# The hex map's cell replies on a 12 x 12 world, the first byte choosing a closed (0) or open
# (1) map; the bookmark inputs are the save format's own examples, made by hand.
control hexworld -d seed=7 -d width=12 -d height=12 >/dev/null
control hexworld -d id="$id" -d version=3 >/dev/null
mkdir -p "$corpus/hex_cells_reply"
cells=$(python3 -c 'print(list(range(1, 49)))' | tr -d ' ')
chosen 01 worldmapv3/initworldmap "$corpus/hex_cells_reply/initworldmap_open"
chosen 00 worldmapv3/getcells "$corpus/hex_cells_reply/getcells_closed" --data-urlencode cellids="$cells"
chosen 01 worldmapv3/getcells "$corpus/hex_cells_reply/getcells_open" --data-urlencode cellids="$cells"

# Pictures as the content server serves them, the first byte choosing the decoder (0: by the
# signature, 1: PNG, 2: JPEG). The JPEG inputs (baseline, progressive) are made by hand:
# the content server serves none.
mkdir -p "$corpus/picture_decoding"
picture() {
  { printf "\\x$1"; curl -sf "$url/assets/$2"; } >"$corpus/picture_decoding/$3"
}
picture 00 effects/pebble.png image_pebble
picture 01 ui/stone1.png png_stone
picture 02 effects/pebble.png jpeg_given_png

# The neighbour list of the player's board: three developed yards around its level.
control neighbours -d userid="$id" -d townhall=5 -d seed=3 >/dev/null
post api/v1.0.7-beta/qf/neighbours/get "$corpus/neighbour_list/board" -d baseid=0

# The mailbox's replies, the first byte choosing the reader (0: the thread list, 1: a thread
# opened from the list, 2: the people mail can go to): a thread from Cole.
mkdir -p "$corpus/mailbox_reply"
owner_token=$token
token=$other_token
post api/v1.0.7-beta/player/sendmessage "$work/sent" -d threadid=0 -d targetid="$id" -d type=message \
  --data-urlencode subject="Stones & mortar" --data-urlencode message="Need <b>stone</b>?"
thread=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["threadid"])' "$work/sent")
token=$owner_token
mail() { chosen "$1" "api/v1.0.7-beta/player/$2" "$corpus/mailbox_reply/$3" "${@:4}"; }
mail 00 getmessagethreads threads
mail 01 getmessagethread thread -d threadid="$thread"
mail 02 getmessagetargets targets

# The second map's replies, the first byte choosing the reader (0: "getarea", the zone of
# the player's home with the resources; 1: "takeovercell", a success and a refusal).
mkdir -p "$corpus/second_map_reply"
home=$(control world -d seed=5 -d home="$id" | python3 -c 'import json,sys; print(*json.load(sys.stdin)["home"])')
read -r hx hy <<<"$home"
chosen 00 worldmapv2/getarea "$corpus/second_map_reply/getarea_home" -d x=$((hx / 10 * 10)) \
  -d y=$((hy / 10 * 10)) -d width=10 -d height=10 -d sendresources=1
chosen 01 worldmapv2/takeovercell "$corpus/second_map_reply/takeover_refused" -d baseid=999999 -d radud=10
printf '\x01{"error":0}' >"$corpus/second_map_reply/takeover_taken"

# The realm's replies, the first byte choosing the reader (0: the portal exchange's "get", 1:
# its "set", 2: the descent's load): a realm roster of counts and records, one injured, and
# the descent three depths down with its loot.
mkdir -p "$corpus/realm_replies"
realm() { chosen "$1" "api/v1.0.7-beta/qf/base/$2" "$corpus/realm_replies/$3" "${@:4}"; }
control ashdeepmonsters -d id="$id" \
  --data-urlencode imonsters='{"IC2":[{"health":100000},{"health":100000},{"health":1}],"IC10":2,"C5":3,"IC3":0}' >/dev/null
realm 00 ashdeepmonsters get -d type=get
realm 01 ashdeepmonsters set -d type=set --data-urlencode imonsters='{"IC2":[{"health":100000},{"health":1}],"IC10":2}'
realm 01 ashdeepmonsters set_refused -d type=set --data-urlencode imonsters='{"IC10":9}'
control descent -d id="$id" -d destroyed=3 --data-urlencode loot='{"r1":1200,"r2":300,"r3":0,"r4":45}' >/dev/null
realm 02 load descent -d userid= -d baseid=0 -d type=idescent

# The replayable events' replies, the first byte choosing the reader (0: the war's
# "loadbases", 1: "geteventscore", 2: "updatescore", 3: "copybase", 4: "resetevent", 5: the
# yard crawl's "loadbases"): the war running with three yards and fifteen waves won.
mkdir -p "$corpus/event_replies"
event() { chosen "$1" "api/v1.0.7-beta/qf/event/$2" "$corpus/event_replies/$3" "${@:4}"; }
control eventscore -d id="$id" -d eventid=5 -d score=3015 -d starttime=1699999990 >/dev/null
event 00 loadbases war_bases -d eventid=5
event 01 geteventscore score -d eventid=5
event 02 updatescore updated -d eventid=5 -d delta=1 -d saveid=1700000000
event 03 copybase copied -d eventid=5
event 04 resetevent reset -d eventid=5
event 05 loadbases crawl_bases -d eventid=1

# The radio's settings, the first byte choosing the reader (0: the settings the login reply
# brings, 1: the reply to "player/updateemail", 2: the page's answer about the microblog
# account, made by hand: the page is not the devserver's).
mkdir -p "$corpus/radio_settings"
radio=$corpus/radio_settings
chosen 01 api/v1.0.7-beta/player/updateemail "$radio/saved" \
  --data-urlencode settings='{"o1":{"att":1,"news":0,"address":"fen@example.com"}}'
chosen 01 api/v1.0.7-beta/player/updateemail "$radio/refused" --data-urlencode settings='{"o1":5}'
post api/v1.0.7-beta/player/getinfo "$work/getinfo" -d version=128 -d token="$token"
{ printf '\x00'; python3 -c 'import json,sys; print(json.dumps(json.load(open(sys.argv[1]))["settings"]), end="")' "$work/getinfo"; } \
  >"$radio/login_settings"
printf '\x02{"name":"fenwick"}' >"$radio/microblog_name"
printf '\x02{"error":"noname"}' >"$radio/microblog_none"

# Registration: an account made, and the same address again.
mkdir -p "$corpus/registration_reply"
for name in registered taken; do
  curl -s -X POST "$url/api/v1.0.7-beta/player/register" -d username=new_player -d email=new@example.travel \
    --data-urlencode password='Abcdefg!' -d last_name= -d pic_square= -o "$corpus/registration_reply/$name"
done

# The chat panel reads the same session as the frame reader, and that session without its
# last frame, the drop (which empties the panel's lines).
mkdir -p "$corpus/chat_panel"
cp "$corpus/chat_frames/session" "$corpus/chat_panel/session"
python3 - "$corpus/chat_panel" <<'PY'
import struct, sys
data = open(sys.argv[1] + "/session", "rb").read()
at = last = 0
while at + 4 <= len(data):
    last = at
    at += 4 + struct.unpack(">I", data[at:at + 4])[0]
open(sys.argv[1] + "/session_kept", "wb").write(data[:last])
PY

# The hex map's move of the main yard, the first byte choosing the reader (0: the friend list,
# 1: the move): Cole, a friend on the map; a move beside him, then one to a place the server
# picks, which the cool-down of the first refuses (both kept).
control hexworld -d id="$other" -d version=3 >/dev/null
control hexworld -d friends="$id,$other" >/dev/null
chosen 00 worldmapv3/getfriendinfo "$corpus/hex_relocation/friends"
chosen 01 worldmapv3/relocate "$corpus/hex_relocation/moved" -d userid="$other"
chosen 01 worldmapv3/relocate "$corpus/hex_relocation/cooling_down"

# The second map's replies to the player's moves, the first byte choosing the reader (0:
# "transferassets", 1: "migrate" onto an outpost, 2: "migratetofriend", 3: "migrate" of type
# "random", 4: "sendmessage" of type "migraterevoke"), from a player with the Radud and
# resources a move costs and an outpost beside the home.
control yard --data-urlencode userid="$id" --data-urlencode \
  record='{"credits":5000,"resources":{"r1":40000000,"r2":40000000,"r3":40000000,"r4":40000000}}' >/dev/null
outpost=$(control world -d outpost="$id" | python3 -c 'import json,sys; print(json.load(sys.stdin)["id"])')
moves=$corpus/second_map_moves
housing() { printf '{"hcc":[],"h":[],"housed":%s,"hid":[],"hstage":[],"saved":1700000000}' "$1"; }
chosen 00 worldmapv2/transferassets "$moves/transfer_refused" -d frombaseid=0 -d tobaseid="$outpost" \
  --data-urlencode monsters="[$(housing '{"C1":5}'),$(housing '{"C1":900}')]"
chosen 01 base/migrate "$moves/migrate_outpost" -d type=outpost -d baseid="$outpost" -d radud=1500
chosen 01 base/migrate "$moves/migrate_outpost_again" -d type=outpost -d baseid="$outpost" -d radud=1500
invite=$(control invitation -d from="$other" -d to="$id")
read -r thread_id invite_base <<<"$(python3 -c 'import json,sys; j=json.loads(sys.argv[1]); print(j["threadid"], j["baseid"])' "$invite")"
control invitation -d id="$id" -d cantmovetill=0 >/dev/null
chosen 02 base/migratetofriend "$moves/migratetofriend" -d baseid="$invite_base" -d threadid="$thread_id" -d radud=1200
chosen 03 base/migrate "$moves/migrate_random" -d type=random -d baseid=0 -d radud=0
# The player's own invitation to Ann, taken back, then taken back again.
own_invite=$(control invitation -d from="$id" -d to="$vid" | python3 -c 'import json,sys; print(json.load(sys.stdin)["threadid"])')
for name in revoked revoke_again; do
  chosen 04 api/v1.0.7-beta/player/sendmessage "$moves/$name" -d threadid="$own_invite" -d targetid="$id" \
    -d targetbaseid=0 -d type=migraterevoke -d subject=Invitation -d message=Revoked
done
# The answers the recorded player cannot get from this world: monsters moved (the yards hold
# none) and a flight (the home stands).
printf '\x00{"error":0}' >"$moves/transfer_done"
printf '\x03{"error":0,"coords":[40,70]}' >"$moves/migrate_random_fled"

# Alliances' replies, the first byte choosing the reader (0: the alliance part of the
# player's own yard load, 1: an invitation's answer, 2: the alliances of a map area): the
# player leads "Fen" with a power and relations, Cole's yard beside the home is in "Moor".
control alliance -d id="$id" -d alliance_id=12 -d name=Fen -d image=3 \
  --data-urlencode relationships='{"12":5,"14":-1,"15":1}' \
  --data-urlencode powers='[{"id":"ap_conquest","seconds":3600},{"id":"ap_declarewar","seconds":60}]' >/dev/null
post base/load "$work/alliance_load" -d userid= -d baseid=0 -d type=build
mkdir -p "$corpus/alliance_replies"
python3 - "$work/alliance_load" "$corpus/alliance_replies/own" <<'PY'
import json, sys
reply = json.load(open(sys.argv[1]))
part = {k: reply[k] for k in ("alliancedata", "powerups", "attpowerups") if k in reply}
open(sys.argv[2], "wb").write(b"\x00" + json.dumps(part).encode())
PY
chosen 01 alliance/inviteuserclient "$corpus/alliance_replies/invited" -d user_id="$other"
chosen 01 alliance/inviteuserclient "$corpus/alliance_replies/invite_refused" -d user_id=999999
control alliance -d id="$other" -d alliance_id=14 -d name=Moor -d image=2 >/dev/null
home=$(control world -d home="$id" | python3 -c 'import json,sys; print(*json.load(sys.stdin)["home"])')
read -r hx hy <<<"$home"
chosen 02 worldmapv2/getarea "$corpus/alliance_replies/area" -d x=$((hx / 10 * 10)) -d y=$((hy / 10 * 10)) \
  -d width=10 -d height=10

# The yard planner's slots, the first byte choosing the road (0: "gettemplates" with 2 slots,
# 1: with 10, 2: the answer to "savetemplate"): a layout of two buildings saved into slot 0.
layout='{"0":{"x":120,"y":-35,"id":1,"type":14},"1":{"x":300,"y":40,"id":1000000,"type":63}}'
chosen 02 api/v1.0.7-beta/qf/yardplanner/savetemplate "$corpus/planner_templates/saved" -d slotid=0 -d name=Home \
  --data-urlencode data="$layout"
chosen 00 api/v1.0.7-beta/qf/yardplanner/gettemplates "$corpus/planner_templates/slots"
chosen 01 api/v1.0.7-beta/qf/yardplanner/gettemplates "$corpus/planner_templates/reward_slots"

echo "captured from $url into $corpus"
