#!/usr/bin/env python3
"""Reliability campaign against the companion's collection commands.

Measures, with the real release binary and real files, what the album store
promises: SIGKILLs at random moments of recording, undoing, redoing,
migrating an old file, importing, applying a swap meet and creating a file;
many writers at once into one file; bad and special files; hostile inputs
timed with their peak memory; and every message printed on the way.

It is a measurement, not a test: it runs for minutes, needs root for the
mounts (a full disk, a read-only mount; skipped otherwise) and prints a
table and the findings. Exit status 1 when something did not hold.

    python3 bench/reliability/campaign.py [--cli build/release/cli/sammelbilder-cli]
        [--kills 1000] [--writers 16] [--packets 2000] [--parts kills,concurrency,files,hostile]
"""

import argparse
import collections
import hashlib
import json
import os
import random
import re
import shutil
import sqlite3
import stat
import subprocess
import sys
import tempfile
import threading
import time

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

CLI = None
WORK = None
FINDINGS = []
MESSAGES = collections.Counter()
MESSAGE_SOURCES = {}
ROWS = []  # (part, case, figure, verdict)
LAST_WALL = [0.0]


def finding(part, text):
    FINDINGS.append(f"[{part}] {text}")


def row(part, case, figure, ok):
    ROWS.append((part, case, " ".join(figure.split()), "ok" if ok else "FAIL"))


def environment():
    env = dict(os.environ)
    env.pop("SAMMELBILDER_DB", None)
    env["HOME"] = os.path.join(WORK, "home")
    env["XDG_DATA_HOME"] = os.path.join(WORK, "home", "data")
    env["LC_ALL"] = "C.UTF-8"
    return env


def note_messages(stderr, source):
    """Collects each line printed to standard error, the paths made neutral."""
    text = stderr.decode("utf-8", errors="replace") if isinstance(stderr, bytes) else stderr
    for line in text.splitlines():
        if not line.strip():
            continue
        neutral = line.replace(WORK, "<tmp>")
        neutral = re.sub(r"<tmp>/[^“”\"\s]*", "<tmp>/…", neutral)
        MESSAGES[neutral] += 1
        MESSAGE_SOURCES.setdefault(neutral, source)


def run(args, stdin=None, timeout=60, source=None, timed=False, env=None):
    """Runs the companion; returns (rc, stdout bytes, stderr bytes, seconds, peak kB)."""
    command = [CLI] + [a if isinstance(a, (bytes, str)) else str(a) for a in args]
    timing = None
    if timed:
        timing = os.path.join(WORK, "time.out")
        command = ["/usr/bin/time", "-o", timing, "-f", "%e %M %U %S"] + command
    start = time.monotonic()
    try:
        done = subprocess.run(command, input=stdin, capture_output=True, timeout=timeout, env=env or environment())
        rc, out, err = done.returncode, done.stdout, done.stderr
    except subprocess.TimeoutExpired as expired:
        rc, out, err = "timeout", expired.stdout or b"", expired.stderr or b""
    seconds = time.monotonic() - start
    peak = None
    if timed and rc != "timeout":
        with open(timing) as f:
            last = f.read().strip().splitlines()[-1]
        if last.startswith("Command"):  # "Command terminated by signal"/"exited with non-zero status"
            last = open(timing).read().strip().splitlines()[-1]
        wall, peak, user, system = last.split()
        # The machine is shared: the CPU time is the figure that load does
        # not inflate; the wall time is kept beside it.
        seconds, peak = float(user) + float(system), int(peak)
        LAST_WALL[0] = float(wall)
    if rc != "timeout" and rc < 0:
        finding("crash", f"{source or args[:3]}: signal {-rc}")
    if source is not None:
        note_messages(err, source)
    return rc, out, err, seconds, peak


def ok_run(args, **kw):
    rc, out, err, _, _ = run(args, **kw)
    if rc != 0:
        raise RuntimeError(f"setup failed: {args[:4]} rc={rc}: {err.decode(errors='replace')}")
    return out


def integrity(path):
    uri = "file:" + path + "?mode=ro"
    db = sqlite3.connect(uri, uri=True)
    try:
        return db.execute("PRAGMA integrity_check").fetchone()[0]
    finally:
        db.close()


def query(path, sql, *params):
    db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
    try:
        return db.execute(sql, params).fetchall()
    finally:
        db.close()


def checksums(path):
    """Hashes of a file and the -wal/-shm/-journal beside it (None if absent)."""
    result = {}
    for suffix in ("", "-wal", "-shm", "-journal"):
        name = path + suffix
        if os.path.islink(name) or os.path.isfile(name):
            with open(name, "rb") as f:
                result[suffix] = hashlib.sha256(f.read()).hexdigest()
        elif os.path.exists(name):
            result[suffix] = "special"
        else:
            result[suffix] = None
    return result


def folder(name):
    path = tempfile.mkdtemp(prefix=name + "-", dir=WORK)
    return path


def copy_db(source, target):
    for suffix in ("", "-wal"):
        if os.path.exists(source + suffix):
            shutil.copyfile(source + suffix, target + suffix)


def leftovers(dirpath, allowed):
    return sorted(n for n in os.listdir(dirpath) if n not in allowed)


# ---------------------------------------------------------------- kills

def timed_kill(args, moment):
    """Starts the companion, kills it after `moment` seconds; returns (confirmed, rc)."""
    p = subprocess.Popen([CLI] + args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=environment())
    time.sleep(moment)
    p.kill()
    out, err = p.communicate()
    note_messages(err, "kill " + args[0] + " " + args[1])
    return p.returncode == 0 and len(out) > 0, p.returncode


def median_run(args, prepare, times=3):
    spans = []
    for _ in range(times):
        prepare()
        start = time.monotonic()
        ok_run(args)
        spans.append(time.monotonic() - start)
    return sorted(spans)[len(spans) // 2]


def codes(j, size=5):
    return [str(size * j + k + 1) for k in range(size)]


def recorded_packets(db, album, count):
    """Which packets j (pictures 5j+1..5j+5) an album holds, through the companion."""
    rc, out, err, _, _ = run(["album", "--db", db, "show", album, "--format", "json"], source="kill: show")
    if rc != 0:
        return None, f"show: rc {rc}: {err.decode(errors='replace').strip()}"
    copies = [p["Copies"] for p in json.loads(out)["Pictures"]]
    whole, partial = [], []
    for j in range(count):
        part = copies[5 * j:5 * j + 5]
        if all(c == 1 for c in part):
            whole.append(j)
        elif any(c != 0 for c in part):
            partial.append(j)
    return (whole, partial), None


def listed_packets(db, album):
    out = ok_run(["album", "--db", db, "list", "--format", "json"])
    for entry in json.loads(out)["Albums"] if isinstance(json.loads(out), dict) else json.loads(out):
        if entry.get("Name", entry.get("Album")) == album:
            return entry.get("Packets")
    return None


def kill_packets(rng, n_packet, n_undo, n_redo):
    base = folder("kill-packet")
    db = os.path.join(base, "a.db")
    size = n_packet + 50
    ok_run(["album", "--db", db, "new", "A", "--layout", f"1-{5 * size}", "--packet", "5"])
    scratch = os.path.join(base, "s.db")
    j = [0]

    def prepare():
        if os.path.exists(scratch):
            os.remove(scratch)
        ok_run(["album", "--db", scratch, "new", "A", "--layout", f"1-{5 * size}", "--packet", "5"])

    span = median_run(["album", "--db", scratch, "packet", "A"] + codes(0), prepare)
    results = {}
    k = 0  # packets in effect, 0..k-1
    ceiling = 0  # packets ever recorded (redo can bring back up to this)
    for phase, n in (("packet", n_packet), ("undo", n_undo), ("redo", n_redo)):
        bad = half = lost = confirmed = landed = 0
        for _ in range(n):
            if phase == "packet":
                args = ["album", "--db", db, "packet", "A"] + codes(k)
            elif phase == "undo":
                if k == 0:
                    break
                args = ["album", "--db", db, "undo", "A"]
            else:
                if k >= ceiling:
                    break
                args = ["album", "--db", db, "redo", "A"]
            ok, rc = timed_kill(args, rng.uniform(0, span * 1.2))
            confirmed += ok
            state, error = recorded_packets(db, "A", size)
            if error:
                bad += 1
                finding("kills", f"{phase}: after a kill the database does not open: {error}")
                break
            whole, partial = state
            if partial:
                half += 1
                finding("kills", f"{phase}: half a step recorded (packets {partial[:3]})")
            before = list(range(k))
            step = {"packet": k + 1, "undo": k - 1, "redo": k + 1}[phase]
            after = list(range(step))
            if whole == after:
                landed += 1
                k = step
            elif whole != before:
                bad += 1
                finding("kills", f"{phase}: packets in effect {len(whole)} are neither {k} nor {step}")
                k = len(whole)
            elif ok:
                lost += 1
                finding("kills", f"{phase}: a confirmed step is missing after the kill (packet {k})")
            ceiling = max(ceiling, k)
            check = integrity(db)
            if check != "ok":
                bad += 1
                finding("kills", f"{phase}: integrity_check says {check[:80]}")
        stray = leftovers(base, {"a.db", "a.db-wal", "a.db-shm", "s.db", "s.db-wal", "s.db-shm"})
        if stray:
            finding("kills", f"{phase}: leftovers {stray}")
        total = n if phase == "packet" else landed + (n - landed)
        results[phase] = (n, confirmed, landed, lost, half, bad, stray)
        row("kills", f"{phase} ({span * 1000:.0f} ms a run)",
            f"{n} kills, {confirmed} confirmed before the kill, {landed} steps landed, "
            f"lost {lost}, half {half}, damaged/unopenable {bad}", lost == half == bad == 0 and not stray)
    # The album's packet count agrees with the pictures.
    count = listed_packets(db, "A")
    whole, _ = recorded_packets(db, "A", size)[0]
    if count is not None and count != len(whole):
        finding("kills", f"packet count {count} differs from the packets held {len(whole)}")
    return results


def version1_script():
    with open(os.path.join(REPO, "core", "store", "store_schema.cpp"), encoding="utf-8") as f:
        source = f.read()
    return re.search(r'SchemaVersion1 = R"sql\((.*?)\)sql"', source, re.S).group(1)


def make_version1(path, packets=20000, pictures=5000):
    """A file of schema version 1 filled as that version's program did."""
    rng = random.Random(7)
    db = sqlite3.connect(path)
    db.executescript("BEGIN;" + version1_script() + "COMMIT;")
    copies = collections.Counter()
    steps = [(1, 1, 1, "create", "2024-05-01T10:00:00Z", "", "", None, 0, None, f"1-{pictures}")]
    done = []
    for i in range(packets):
        drawn = [rng.randrange(pictures) for _ in range(5)]
        copies.update(drawn)
        steps.append((i + 2, 1, i + 2, "packet", "2024-05-02T10:00:00Z", " ".join(map(str, drawn)), "", None, 1, None, ""))
        done.append((1, i + 2))
    n = packets + 2
    steps.append((n, 1, n, "add", "2024-06-01T10:00:00Z", "0", "", "order", 0, None, ""))
    copies.update([0])
    done.append((1, n))
    steps.append((n + 1, 1, n + 1, "add", "2024-06-02T10:00:00Z", "1", "", "gift", 0, None, ""))
    steps.append((n + 2, 1, n + 2, "undo", "2024-06-02T10:05:00Z", "", "1", None, 0, n + 1, ""))
    db.execute("BEGIN")
    db.execute("INSERT INTO albums (id, name, layout, pictures, packet_size, packet_price, packets) "
               "VALUES (1, 'Alt', ?, ?, 5, 0.9, ?)", (f"1-{pictures}", pictures, packets))
    db.executemany("INSERT INTO steps (id, album_id, seq, kind, time, added, removed, source, packet_delta, "
                   "target, note) VALUES (?,?,?,?,?,?,?,?,?,?,?)", steps)
    db.executemany("INSERT INTO copies VALUES (1, ?, ?)", sorted(copies.items()))
    db.executemany("INSERT INTO done_steps VALUES (?, ?)", done)
    db.execute("INSERT INTO undone_steps VALUES (1, ?, ?)", (n + 2, n + 1))
    db.execute("PRAGMA user_version = 1")
    db.commit()
    db.close()


def album_view(db, name):
    rc, out, err, _, _ = run(["album", "--db", db, "show", name, "--format", "json"], source="kill: show")
    if rc != 0:
        return None, err.decode(errors="replace").strip()
    rc2, hist, err2, _, _ = run(["album", "--db", db, "history", name, "--format", "json"], source="kill: history")
    steps = [(s["Kind"], s["Added"], s["Removed"]) for s in json.loads(hist)["Steps"]] if rc2 == 0 else None
    return (json.loads(out)["Pictures"], steps), None


def kill_migration(rng, n):
    base = folder("kill-migrate")
    pristine = os.path.join(base, "v1.db")
    make_version1(pristine)
    reference = os.path.join(base, "ref.db")
    shutil.copyfile(pristine, reference)
    start = time.monotonic()
    ok_run(["album", "--db", reference, "list"])
    span = time.monotonic() - start
    expected, _ = album_view(reference, "Alt")
    version = query(reference, "PRAGMA user_version")[0][0]
    lost = bad = stray_runs = 0
    landed = 0
    stuck = []
    for i in range(n):
        work = os.path.join(base, f"m{i}")
        os.mkdir(work)
        db = os.path.join(work, "sammlung.db")
        shutil.copyfile(pristine, db)
        ok, _ = timed_kill(["album", "--db", db, "list"], rng.uniform(0, span * 1.2))
        landed += query(db, "PRAGMA user_version")[0][0] == version if not os.path.exists(db + "-journal") else 0
        hot = os.path.exists(db + "-journal") and os.path.getsize(db + "-journal") > 0
        view, error = album_view(db, "Alt")
        if error:
            bad += 1
            # Whether SQLite's own rollback of the journal (any read-write
            # connection does it) brings the file back whole.
            c = sqlite3.connect(db)
            c.execute("SELECT count(*) FROM sqlite_schema").fetchone()
            c.close()
            again, error2 = album_view(db, "Alt")
            stuck.append(f"run {i}: journal {'present' if hot else 'absent'}; after SQLite's rollback: "
                         + ("the album is whole" if again == expected else f"{error2 or 'differs'}"))
            finding("kills", f"migration: does not open after a kill (journal {'present' if hot else 'absent'}): "
                    f"{error.replace(WORK, '<tmp>')}")
            shutil.rmtree(work)
            continue
        if view != expected:
            lost += 1
            finding("kills", f"migration: the album differs from an uninterrupted migration (run {i})")
        check = integrity(db)
        if check != "ok" or query(db, "PRAGMA user_version")[0][0] != version:
            bad += 1
            finding("kills", f"migration: integrity {check[:60]}, version {query(db, 'PRAGMA user_version')}")
        extra = leftovers(work, {"sammlung.db", "sammlung.db-wal", "sammlung.db-shm", "sammlung.db.v1.bak"})
        if extra:
            stray_runs += 1
            finding("kills", f"migration: leftovers {extra}")
        bak = db + ".v1.bak"
        if not os.path.exists(bak) or query(bak, "PRAGMA user_version")[0][0] != 1 or integrity(bak) != "ok":
            bad += 1
            finding("kills", "migration: no whole backup of version 1 beside the file")
        shutil.rmtree(work)
    row("kills", f"migration v1→v{version}, 20,000 steps ({span * 1000:.0f} ms)",
        f"{n} kills, {landed} migrated before the kill; after reopening: differs {lost}, "
        f"damaged/unopenable {bad}, runs with leftovers {stray_runs}", lost == bad == stray_runs == 0)
    for line in stuck:
        finding("kills", "migration: " + line)


def kill_import(rng, n):
    base = folder("kill-import")
    source = os.path.join(base, "source.db")
    steps = 2000
    ok_run(["album", "--db", source, "new", "Q", "--layout", f"1-{5 * steps}", "--packet", "5"])
    for j in range(0, steps, 1):
        if j % 400 == 0:
            pass
    # Recording 2,000 packets one process each would take long; packets of a
    # friend's export go through the companion in one import instead.
    export = os.path.join(base, "q.json")
    tiny = os.path.join(base, "tiny.db")
    ok_run(["album", "--db", tiny, "new", "Q", "--layout", f"1-{5 * steps}", "--packet", "5"])
    for j in range(200):
        ok_run(["album", "--db", tiny, "packet", "Q"] + codes(j))
    ok_run(["album", "--db", tiny, "export", "Q", "--output", export])
    pristine = os.path.join(base, "target.db")
    ok_run(["album", "--db", pristine, "new", "Andere", "--layout", "1-10", "--packet", "2"])
    scratch = os.path.join(base, "scratch.db")

    def prepare():
        for s in ("", "-wal", "-shm"):
            if os.path.exists(scratch + s):
                os.remove(scratch + s)
        copy_db(pristine, scratch)

    span = median_run(["album", "--db", scratch, "import", export], prepare)
    expected, _ = album_view(scratch, "Q")
    none = whole = half = bad = lost = confirmed = 0
    for i in range(n):
        db = os.path.join(base, "t.db")
        for s in ("", "-wal", "-shm"):
            if os.path.exists(db + s):
                os.remove(db + s)
        copy_db(pristine, db)
        ok, _ = timed_kill(["album", "--db", db, "import", export], rng.uniform(0, span * 1.2))
        confirmed += ok
        rc, out, err, _, _ = run(["album", "--db", db, "list", "--format", "json"], source="kill: list")
        if rc != 0:
            bad += 1
            finding("kills", f"import: does not open after a kill: {err.decode(errors='replace').strip()}")
            continue
        names = [a.get("Name") for a in (json.loads(out)["Albums"] if isinstance(json.loads(out), dict) else json.loads(out))]
        if "Q" not in names:
            none += 1
            if ok:
                lost += 1
                finding("kills", "import: a confirmed import is missing")
        else:
            view, error = album_view(db, "Q")
            if view == expected:
                whole += 1
            else:
                half += 1
                finding("kills", "import: the album is there but not whole")
        if integrity(db) != "ok":
            bad += 1
    row("kills", f"import of 200 packets ({span * 1000:.0f} ms)",
        f"{n} kills, {confirmed} confirmed; none {none}, whole {whole}, half {half}, lost {lost}, damaged {bad}",
        half == bad == lost == 0)


RING = 40


def make_ring(db):
    for i in range(RING):
        name = f"Album{100 + i}"
        ok_run(["album", "--db", db, "new", name, "--layout", "1-200", "--packet", "5"])
        pictures = [str(p + 1) for p in range(200) if p // 5 != i]
        pictures += [str(p + 1) for p in range(200) if p // 5 == (i + 1) % RING]
        ok_run(["album", "--db", db, "add", name, "--via", "gift"] + pictures)


def ring_state(db):
    rows = query(db, "SELECT a.name, (SELECT count(*) FROM steps s WHERE s.album_id = a.id AND s.kind = 'swap'), "
                     "a.pictures - (SELECT count(*) FROM copies c WHERE c.album_id = a.id AND c.count > 0) "
                     "FROM albums a ORDER BY a.name")
    swapped = sum(1 for _, swaps, _ in rows if swaps == 1)
    consistent = all((swaps == 1 and missing == 0) or (swaps == 0 and missing == 5) for _, swaps, missing in rows)
    return swapped, consistent


def kill_swapmeet(rng, n):
    base = folder("kill-meet")
    pristine = os.path.join(base, "ring.db")
    make_ring(pristine)
    args = lambda db: ["swapmeet", "--db", db, "--apply"] + [x for i in range(RING) for x in ("--album", f"Album{100 + i}")]
    scratch = os.path.join(base, "s.db")

    def prepare():
        for s in ("", "-wal", "-shm"):
            if os.path.exists(scratch + s):
                os.remove(scratch + s)
        copy_db(pristine, scratch)

    span = median_run(args(scratch), prepare)
    if ring_state(scratch) != (RING, True):
        finding("kills", f"swapmeet: an uninterrupted meet records {ring_state(scratch)}")
    none = whole = half = bad = lost = confirmed = 0
    for i in range(n):
        db = os.path.join(base, "k.db")
        for s in ("", "-wal", "-shm"):
            if os.path.exists(db + s):
                os.remove(db + s)
        copy_db(pristine, db)
        ok, _ = timed_kill(args(db), rng.uniform(0, span * 1.2))
        confirmed += ok
        rc, out, err, _, _ = run(["album", "--db", db, "list"], source="kill: list")
        if rc != 0:
            bad += 1
            finding("kills", f"swapmeet: does not open after a kill: {err.decode(errors='replace').strip()}")
            continue
        swapped, consistent = ring_state(db)
        if swapped == 0 and consistent:
            none += 1
            if ok:
                lost += 1
                finding("kills", "swapmeet: a confirmed meet is missing")
        elif swapped == RING and consistent:
            whole += 1
        else:
            half += 1
            finding("kills", f"swapmeet: {swapped} of {RING} albums recorded the meet (consistent={consistent})")
        if integrity(db) != "ok":
            bad += 1
    row("kills", f"swapmeet --apply, {RING} albums ({span * 1000:.0f} ms)",
        f"{n} kills, {confirmed} confirmed; none {none}, whole {whole}, half {half}, lost {lost}, damaged {bad}",
        half == bad == lost == 0)


def kill_create(rng, n):
    base = folder("kill-create")
    scratch = os.path.join(base, "s")
    os.mkdir(scratch)
    sdb = os.path.join(scratch, "neu.db")

    def prepare():
        for name in os.listdir(scratch):
            os.remove(os.path.join(scratch, name))

    span = median_run(["album", "--db", sdb, "new", "N", "--layout", "1-50", "--packet", "5"], prepare)
    stray_runs = bad = lost = confirmed = made = 0
    for i in range(n):
        work = os.path.join(base, f"c{i}")
        os.mkdir(work)
        db = os.path.join(work, "neu.db")
        ok, _ = timed_kill(["album", "--db", db, "new", "N", "--layout", "1-50", "--packet", "5"],
                           rng.uniform(0, span * 1.2))
        confirmed += ok
        rc, out, err, _, _ = run(["album", "--db", db, "list", "--format", "json"], source="kill: list")
        if rc != 0:
            bad += 1
            finding("kills", f"create: does not open after a kill: {err.decode(errors='replace').strip()}")
            continue
        has = "\"N\"" in out.decode()
        made += has
        if ok and not has:
            lost += 1
            finding("kills", "create: a confirmed new album is missing")
        extra = leftovers(work, {"neu.db", "neu.db-wal", "neu.db-shm"})
        if extra:
            stray_runs += 1
            finding("kills", f"create: leftovers after the next start: {extra}")
        if integrity(db) != "ok":
            bad += 1
        shutil.rmtree(work)
    row("kills", f"new album in a new file ({span * 1000:.0f} ms)",
        f"{n} kills, {confirmed} confirmed, {made} albums there; lost {lost}, damaged {bad}, "
        f"runs with leftovers {stray_runs}", stray_runs == bad == lost == 0)


KILL_SHARES = {"packet": 0.25, "undo": 0.125, "redo": 0.125, "migrate": 0.15, "import": 0.15, "swapmeet": 0.15,
               "create": 0.05}


def part_kills(rng, total, kinds):
    share = {k: v for k, v in KILL_SHARES.items() if k in kinds}
    whole = sum(share.values())
    n = {k: max(1, round(total * v / whole)) for k, v in share.items()}
    if "packet" in n:
        kill_packets(rng, n["packet"], n.get("undo", 0), n.get("redo", 0))
    if "migrate" in n:
        kill_migration(rng, n["migrate"])
    if "import" in n:
        kill_import(rng, n["import"])
    if "swapmeet" in n:
        kill_swapmeet(rng, n["swapmeet"])
    if "create" in n:
        kill_create(rng, n["create"])


# ---------------------------------------------------------------- concurrency

def part_concurrency(writers, packets):
    base = folder("concurrency")
    db = os.path.join(base, "a.db")
    ok_run(["album", "--db", db, "new", "A", "--layout", f"1-{5 * (packets + 2)}", "--packet", "5"])
    results = collections.Counter()
    messages = collections.Counter()
    lock = threading.Lock()
    spans = []

    def writer(w):
        for j in range(w, packets, writers):
            rc, out, err, seconds, _ = run(["album", "--db", db, "packet", "A"] + codes(j), source="concurrency")
            with lock:
                results[rc] += 1
                spans.append(seconds)
                if rc != 0:
                    messages[err.decode(errors="replace").strip().replace(WORK, "<tmp>")] += 1

    start = time.monotonic()
    threads = [threading.Thread(target=writer, args=(w,)) for w in range(writers)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    span = time.monotonic() - start
    (whole, partial), _ = recorded_packets(db, "A", packets + 2)
    count = listed_packets(db, "A")
    good = results[0] == len(whole) == count and not partial and integrity(db) == "ok"
    row("concurrency", f"{packets} packets, {writers} writers at once",
        f"{span:.1f} s, a run took {sorted(spans)[len(spans) // 2]:.2f} s (median), "
        f"{sorted(spans)[len(spans) * 99 // 100]:.2f} s (99%), {max(spans):.2f} s (longest); "
        f"succeeded {results[0]}, refused {packets - results[0]}, recorded {len(whole)} "
        f"(count {count}), half {len(partial)}", good and results[0] == packets)
    if results[0] != packets:
        finding("concurrency", f"{packets - results[0]} of {packets} packets refused: {dict(messages)}")
    if not good:
        finding("concurrency", "recorded packets differ from the confirmed ones")

    # A writer that holds the file: the companion waits, then refuses in German.
    for hold in (2.0, 8.0):
        blocker = sqlite3.connect(db, timeout=0, isolation_level=None, check_same_thread=False)
        blocker.execute("BEGIN IMMEDIATE")
        release = threading.Timer(hold, lambda: (blocker.execute("COMMIT"), blocker.close()))
        release.start()
        j = packets + (0 if hold < 5 else 1)
        rc, out, err, seconds, _ = run(["album", "--db", db, "packet", "A"] + codes(j), source="busy")
        release.join()
        message = err.decode(errors="replace").strip().replace(WORK, "<tmp>")
        if hold < 5:
            good = rc == 0
            row("concurrency", f"file held {hold:.0f} s by another writer", f"waited {seconds:.1f} s, rc {rc}", good)
        else:
            good = rc != 0 and "belegt" in message
            row("concurrency", f"file held {hold:.0f} s by another writer",
                f"refused after {seconds:.1f} s, rc {rc}: {message[:70]}…", good)
        if not good:
            finding("concurrency", f"busy {hold} s: rc {rc} after {seconds:.1f} s: {message}")
    whole2, partial2 = recorded_packets(db, "A", packets + 2)[0]
    if len(whole2) != results[0] + 1 or partial2:
        finding("concurrency", f"after the busy runs {len(whole2)} packets, expected {results[0] + 1}")


# ---------------------------------------------------------------- files

def our_database(path, packets=3):
    ok_run(["album", "--db", path, "new", "A", "--layout", "1-50", "--packet", "5"])
    for j in range(packets):
        ok_run(["album", "--db", path, "packet", "A"] + codes(j))


def try_file(case, db, expect, unchanged=True, as_user=None, timeout=15, extra=None):
    """Lists, then records a packet into `db`; `expect` is 'refuse', 'read' (list ok,
    change refused) or 'use' (both work). Checks the bytes of refused files."""
    before = checksums(db) if unchanged else None
    env = environment()
    prefix = []
    if as_user:
        import pwd
        user = pwd.getpwnam(as_user)
        prefix = ["setpriv", f"--reuid={user.pw_uid}", f"--regid={user.pw_gid}", "--clear-groups", "--"]
    outcomes = []
    for args in (["album", "--db", db, "list"], ["album", "--db", db, "packet", "A"] + codes(9)):
        command = prefix + [CLI] + args
        start = time.monotonic()
        try:
            done = subprocess.run(command, capture_output=True, timeout=timeout, env=env)
            rc, err = done.returncode, done.stderr
        except subprocess.TimeoutExpired:
            rc, err = "hang", b""
        seconds = time.monotonic() - start
        note_messages(err, "files: " + case)
        outcomes.append((rc, err.decode(errors="replace").strip(), seconds))
    (list_rc, list_msg, t1), (write_rc, write_msg, t2) = outcomes
    if expect == "refuse":
        good = list_rc not in (0, "hang") and write_rc not in (0, "hang")
    elif expect == "read":
        good = list_rc == 0 and write_rc not in (0, "hang")
    else:
        good = list_rc == 0 and write_rc == 0
    german = all(m == "" or not english(m) for m in (list_msg, write_msg))
    after = checksums(db) if unchanged else None
    # The -shm is SQLite's shared index of the WAL: every reader of a file
    # in WAL mode writes it, so only the file, its -wal and -journal count.
    same = all(before[k] == after[k] for k in before if k != "-shm") if unchanged else True
    if unchanged and before["-shm"] != after["-shm"]:
        figure_shm = " (-shm rewritten)"
    else:
        figure_shm = ""
    shown = (write_msg or list_msg).replace(WORK, "<tmp>")
    shown = re.sub(r"„<tmp>/[^“]*“", "„…“", shown)
    figure = f"list rc {list_rc}, packet rc {write_rc}, {max(t1, t2):.2f} s" + \
             (", bytes unchanged" + figure_shm if unchanged and same else ", BYTES CHANGED" if unchanged else "")
    row("files", case, figure + (f": {shown[:90]}" if shown else ""), good and german and same)
    if not good:
        finding("files", f"{case}: expected {expect}, got list rc {list_rc} ({list_msg}), packet rc {write_rc} ({write_msg})")
    if not same:
        changed = [k or "file" for k in before if before[k] != after[k] and k != "-shm"]
        finding("files", f"{case}: bytes changed: {changed}")
    if not german:
        finding("files", f"{case}: message not German: {list_msg} / {write_msg}")


def mount_tmpfs(path, size, options=""):
    os.makedirs(path, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size}" + options, "tmpfs", path],
                          capture_output=True).returncode == 0


def part_files():
    base = folder("files")
    os.chmod(WORK, 0o755)
    os.chmod(base, 0o755)
    good = os.path.join(base, "good.db")
    our_database(good)
    good_bytes = open(good, "rb").read() if not os.path.exists(good + "-wal") else None

    def fresh(name, content=None):
        path = os.path.join(base, name)
        if content is not None:
            with open(path, "wb") as f:
                f.write(content)
        return path

    try_file("empty file", fresh("empty.db", b""), "refuse")
    whole = open(good, "rb").read()
    try_file("truncated to half", fresh("half.db", whole[:len(whole) // 2]), "refuse")
    try_file("header only (100 bytes)", fresh("head.db", whole[:100]), "refuse")
    try_file("random bytes (64 KiB)", fresh("random.db", random.Random(3).randbytes(65536)), "refuse")
    try_file("text file", fresh("text.db", "Fehlen: 1, 2, 3\n".encode() * 100), "refuse")

    other = fresh("other.db")
    o = sqlite3.connect(other)
    o.executescript("CREATE TABLE kunden (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO kunden VALUES (1, 'x');")
    o.close()
    try_file("another program's SQLite file", other, "refuse")

    other_wal = fresh("otherwal.db")
    keep = sqlite3.connect(other_wal, isolation_level=None)
    keep.execute("PRAGMA journal_mode = WAL")
    keep.execute("PRAGMA wal_autocheckpoint = 0")
    keep.executescript("CREATE TABLE kunden (id INTEGER PRIMARY KEY, name TEXT); INSERT INTO kunden VALUES (1, 'x');")
    snapshot = fresh("otherwal2.db")
    for s in ("", "-wal", "-shm"):
        shutil.copyfile(other_wal + s, snapshot + s)
    keep.close()
    try_file("another program's SQLite file with its -wal/-shm", snapshot, "refuse")

    for name, tables, appid in (("no tables", "", True), ("tables missing", "CREATE TABLE albums (id INTEGER);", True)):
        p = fresh(name.replace(" ", "_") + ".db")
        c = sqlite3.connect(p)
        c.executescript(f"PRAGMA application_id = 1396853828; PRAGMA user_version = 3; {tables}")
        c.close()
        try_file(f"our application id, {name}", p, "refuse")

    newer = fresh("newer.db")
    copy_db(good, newer)
    c = sqlite3.connect(newer)
    c.execute("PRAGMA user_version = 99")
    c.commit()
    c.close()
    try_file("newer user_version (99)", newer, "refuse")

    newer_wal = fresh("newerwal-src.db")
    copy_db(good, newer_wal)
    keep = sqlite3.connect(newer_wal, isolation_level=None)
    keep.execute("PRAGMA journal_mode = WAL")
    keep.execute("PRAGMA wal_autocheckpoint = 0")
    keep.execute("PRAGMA user_version = 99")
    in_wal = fresh("newerwal.db")
    for s in ("", "-wal", "-shm"):
        shutil.copyfile(newer_wal + s, in_wal + s)
    keep.close()
    try_file("newer user_version still in the WAL", in_wal, "refuse")

    damaged = fresh("damaged.db")
    big = os.path.join(base, "big.db")
    our_database(big, packets=3)
    c = sqlite3.connect(big)
    c.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    c.close()
    data = bytearray(open(big, "rb").read())
    page = 4096
    for offset in range(page * 2, min(len(data), page * 4)):
        data[offset] = 0xA5
    open(damaged, "wb").write(bytes(data))
    try_file("our file, pages 3-4 overwritten", damaged, "refuse")

    # A garbage -wal beside a good file: SQLite ignores a WAL whose header
    # does not check out; the file reads as it is.
    garbage_wal = fresh("garbagewal.db")
    shutil.copyfile(big, garbage_wal)
    open(garbage_wal + "-wal", "wb").write(random.Random(5).randbytes(8192))
    try_file("our file with a garbage -wal", garbage_wal, "use", unchanged=False)

    fifo = os.path.join(base, "fifo.db")
    os.mkfifo(fifo)
    try_file("FIFO", fifo, "refuse", timeout=10)
    folder_db = os.path.join(base, "folder.db")
    os.mkdir(folder_db)
    try_file("directory", folder_db, "refuse", unchanged=False)
    null = os.path.join(base, "null")
    os.mknod(null, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    try_file("character device (a /dev/null node)", null, "refuse", unchanged=False)
    if not stat.S_ISCHR(os.stat(null).st_mode):
        finding("files", "the device node was replaced by a file")

    link = os.path.join(base, "link.db")
    target = os.path.join(base, "linked.db")
    our_database(target)
    os.symlink(target, link)
    try_file("symlink to our file", link, "use", unchanged=False)
    if not os.path.islink(link):
        finding("files", "the symlink was replaced")
    link2 = os.path.join(base, "link2.db")
    os.symlink(other, link2)
    try_file("symlink to another program's file", link2, "refuse")
    dangling = os.path.join(base, "dangling.db")
    os.symlink(os.path.join(base, "nirgends.db"), dangling)
    rc, out, err, _, _ = run(["album", "--db", dangling, "list"], source="files: dangling symlink")
    row("files", "dangling symlink", f"list rc {rc}; link kept {os.path.islink(dangling)}, "
        f"target created {os.path.exists(os.path.join(base, 'nirgends.db'))}", rc is not None)
    missing = os.path.join(base, "fehlt", "sammlung.db")
    rc, out, err, _, _ = run(["album", "--db", missing, "list"], source="files: missing folder")
    row("files", "folder does not exist", f"list rc {rc}: {err.decode(errors='replace').strip().replace(WORK, '<tmp>')[:80]}",
        rc != 0 and not english(err.decode(errors='replace')))

    # Read-only: the file and its folder belong to another user (root would
    # write anyway), and a read-only mount.
    ro = os.path.join(base, "ro")
    os.mkdir(ro)
    ro_db = os.path.join(ro, "sammlung.db")
    our_database(ro_db)
    os.chmod(ro_db, 0o644)
    os.chmod(ro, 0o755)
    try_file("folder and file not writable (user nobody)", ro_db, "read", as_user="nobody")
    ro_file = os.path.join(base, "rofile")
    os.mkdir(ro_file)
    os.chmod(ro_file, 0o777)
    ro_file_db = os.path.join(ro_file, "sammlung.db")
    our_database(ro_file_db)
    os.chmod(ro_file_db, 0o444)
    try_file("file read-only, folder writable (user nobody)", ro_file_db, "read", as_user="nobody")

    mount = os.path.join(base, "romount")
    if mount_tmpfs(mount, "4m"):
        try:
            mdb = os.path.join(mount, "sammlung.db")
            our_database(mdb)
            c = sqlite3.connect(mdb)
            c.execute("PRAGMA wal_checkpoint(TRUNCATE)")
            c.close()
            for s in ("-wal", "-shm"):
                if os.path.exists(mdb + s):
                    os.remove(mdb + s)
            subprocess.run(["mount", "-o", "remount,ro", mount], check=True)
            try_file("read-only mount", mdb, "read")
        finally:
            subprocess.run(["umount", mount])
    else:
        row("files", "read-only mount", "could not mount here (skipped)", True)

    part_full_disk(base)
    part_export_targets(base)
    part_friend_files(base)


def fill(path):
    """Writes zeros into `path` until the disk is full."""
    fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o600)
    try:
        while True:
            os.write(fd, b"\0" * 4096)
    except OSError:
        pass
    finally:
        os.close(fd)


def part_full_disk(base):
    mount = os.path.join(base, "full")
    if not mount_tmpfs(mount, "1m"):
        row("files", "full disk", "could not mount a small tmpfs here (skipped)", True)
        return
    try:
        db = os.path.join(mount, "sammlung.db")
        ok_run(["album", "--db", db, "new", "A", "--layout", "1-100000", "--packet", "500"])
        filler = os.path.join(mount, "filler")
        fill(filler)
        os.truncate(filler, max(0, os.path.getsize(filler) - 96 * 1024))  # room for a few packets
        confirmed = 0
        refusal = ""
        for j in range(200):
            pictures = [str(500 * j + k + 1) for k in range(500)]
            rc, out, err, _, _ = run(["album", "--db", db, "packet", "A"] + pictures, source="files: full disk")
            if rc == 0:
                confirmed += 1
            else:
                refusal = err.decode(errors="replace").strip()
                break
        os.remove(filler)
        rc, out, err, _, _ = run(["album", "--db", db, "show", "A", "--format", "json"], source="files: full disk")
        held = sum(1 for p in json.loads(out)["Pictures"] if p["Copies"] > 0) if rc == 0 else -1
        good = refusal != "" and "voll" in refusal and held == 500 * confirmed and integrity(db) == "ok"
        shown = re.sub(r"„[^“]*“", "„…“", refusal.replace(WORK, "<tmp>"))
        row("files", "full disk (1 MiB tmpfs) while recording",
            f"{confirmed} packets of 500 before the refusal, all {held // 500 if held > 0 else held} kept: {shown[:80]}",
            good)
        if not good:
            finding("files", f"full disk: confirmed {confirmed}, held {held} pictures, message {refusal!r}")
        # Creating a new file on the full disk.
        fill(filler)
        new = os.path.join(mount, "neu.db")
        rc, out, err, _, _ = run(["album", "--db", new, "new", "N", "--layout", "1-10", "--packet", "2"],
                                 source="files: full disk create")
        message = err.decode(errors="replace").strip()
        stray = [n for n in os.listdir(mount) if n.startswith(".")]
        good = rc != 0 and ".neu-" not in message and not stray and not english(message)
        row("files", "full disk while creating a file",
            f"rc {rc}, leftovers {stray}: {re.sub(r'„[^“]*“', '„…“', message)[:80]}", good)
        if not good:
            finding("files", f"full disk create: rc {rc}, message {message!r}, leftovers {stray}")
    finally:
        subprocess.run(["umount", mount])


def part_export_targets(base):
    db = os.path.join(base, "export.db")
    our_database(db)
    target = os.path.join(base, "ziel.txt")
    open(target, "w").write("fremd\n")
    cases = []
    link = os.path.join(base, "ziel-link.json")
    os.symlink(target, link)
    # A link is followed to the regular file it names, which is replaced.
    cases.append(("export --output to a symlink (written through it)", link,
                  lambda: os.path.islink(link) and open(target).read().startswith("{")))
    fifo = os.path.join(base, "ziel-fifo")
    os.mkfifo(fifo)
    cases.append(("export --output to a FIFO", fifo, lambda: stat.S_ISFIFO(os.stat(fifo).st_mode)))
    node = os.path.join(base, "ziel-null")
    os.mknod(node, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
    cases.append(("export --output to a device node", node, lambda: stat.S_ISCHR(os.stat(node).st_mode)))
    cases.append(("export --output to a folder", base, lambda: os.path.isdir(base)))
    for case, path, kept in cases:
        rc, out, err, seconds, _ = run(["album", "--db", db, "export", "A", "--output", path], source="files: " + case,
                                       timeout=10)
        message = err.decode(errors="replace").strip()
        expect_ok = "written through" in case
        good = kept() and rc != "timeout" and (rc == 0) == expect_ok and not english(message)
        row("files", case, f"rc {rc}, {seconds:.2f} s, left as it was: {kept()}: "
            f"{re.sub(r'„[^“]*“', '„…“', message.replace(WORK, '<tmp>'))[:70]}", good)
        if not good:
            finding("files", f"{case}: rc {rc}, kept {kept()}, message {message!r}")
    plain = os.path.join(base, "plain.json")
    rc, out, err, _, _ = run(["album", "--db", db, "export", "A", "--output", plain], source="files: export")
    valid = rc == 0 and json.load(open(plain)) is not None
    stray = [n for n in os.listdir(base) if ".neu-" in n or n.startswith(".plain")]
    row("files", "export --output to a new regular file", f"rc {rc}, JSON valid {valid}, leftovers {stray}",
        valid and not stray)


def part_friend_files(base):
    db = os.path.join(base, "friend.db")
    our_database(db)
    cases = [("friend file: a folder", base), ("friend file: missing", os.path.join(base, "gibtsnicht.txt")),
             ("friend file: empty", None), ("friend file: random bytes", None), ("import: a folder", base),
             ("import: empty file", None), ("import: /dev/null node", None), ("import: FIFO", None),
             ("friend file: FIFO", None), ("import: another program's SQLite file", None)]
    for case, path in cases:
        if path is None:
            path = os.path.join(base, re.sub(r"\W+", "_", case))
            if "empty" in case:
                open(path, "wb").close()
            elif "random" in case:
                open(path, "wb").write(random.Random(9).randbytes(50000))
            elif "null" in case:
                os.mknod(path, 0o666 | stat.S_IFCHR, os.makedev(1, 3))
            elif "FIFO" in case:
                os.mkfifo(path)
            elif "SQLite" in case:
                shutil.copyfile(os.path.join(base, "other.db"), path)
        args = (["album", "--db", db, "import", path] if case.startswith("import")
                else ["album", "--db", db, "swap", "A", "--friend", path])
        before = checksums(path) if os.path.isfile(path) else None
        feeder = None
        if "FIFO" in case:
            # A FIFO is read like standard input (`--friend <(…)` is one):
            # it waits for a writer, and here one comes after a second.
            text = b"Fehlen: 20\nDoppelte: 1\n" if case.startswith("friend") else b"[[[["

            def feed(path=path, text=text):
                time.sleep(1)
                with open(path, "wb") as f:
                    f.write(text)
            feeder = threading.Thread(target=feed)
            feeder.start()
        rc, out, err, seconds, _ = run(args, source=case, timeout=10)
        if feeder:
            feeder.join()
        after = checksums(path) if os.path.isfile(path) else None
        message = err.decode(errors="replace").strip()
        good = rc != "timeout" and rc != 0 and not english(message) and before == after
        if case in ("friend file: empty", "friend file: random bytes", "friend file: FIFO") and rc == 0:
            good = True  # nothing to swap is an answer too
        shown = re.sub(r"„[^“]*“", "„…“", (message or out.decode(errors='replace').strip()).replace(WORK, '<tmp>'))
        row("files", case, f"rc {rc}, {seconds:.2f} s: {shown[:80]}", good)
        if not good:
            finding("files", f"{case}: rc {rc} after {seconds:.1f} s, message {message!r}")


# ---------------------------------------------------------------- hostile inputs

ENGLISH = re.compile(r"\b(the|is|are|not|failed|error|required|invalid|expected|unknown|cannot|constraint|"
                     r"such|no|must|should|file|database|value|argument|option|missing|too|with)\b", re.I)
GERMAN_HINT = re.compile(r"[äöüßÄÖÜ„“]|\b(die|der|das|ist|nicht|kein|keine|fehlt|Datei|Album|Bild)\b")


def english(message):
    text = re.sub(r"„[^“]*“", "", message)
    return bool(ENGLISH.search(text)) and not GERMAN_HINT.search(text) or bool(
        re.search(r"\b(failed|constraint|required|invalid|error|Error)\b", text))


def hostile(case, args, expect, stdin=None, json_out=False, limit=5.0):
    """expect: 'refuse', 'ok' or 'any'. Everything must end within `limit` seconds."""
    rc, out, err, seconds, peak = run(args, stdin=stdin, timeout=max(60, limit * 4), source="hostile: " + case, timed=True)
    message = err.decode(errors="replace").strip()
    problems = []
    if rc == "timeout":
        problems.append("did not end")
    elif rc < 0 or rc > 2:
        problems.append(f"rc {rc}")
    elif expect == "refuse" and rc == 0:
        problems.append("accepted")
    elif expect == "ok" and rc != 0:
        problems.append("refused")
    if seconds > limit:
        problems.append(f"took {seconds:.1f} s")
    # A usage error adds the call's form and where to read more.
    lines = [l for l in message.splitlines() if l.strip() and not l.startswith(("Aufruf:", "Mehr dazu:"))]
    if any(len(l) > 200 for l in lines) or len(lines) > 1:
        problems.append(f"message of {len(lines)} lines, {max(map(len, lines))} characters")
    if any(ord(c) < 32 and c not in "\n\t" for c in message):
        problems.append("raw control characters in the message")
    if message and english(message):
        problems.append("English message")
    if json_out and rc == 0:
        try:
            text = out.decode("utf-8")
            try:
                json.loads(text)
            except ValueError:
                for line in text.splitlines():
                    if line.strip():
                        json.loads(line)
        except (UnicodeDecodeError, ValueError) as e:
            problems.append(f"JSON output invalid: {e}")
    shown = re.sub(r"„[^“]*“", lambda m: m.group(0) if len(m.group(0)) < 30 else "„…“", message.replace(WORK, "<tmp>"))
    figure = f"{seconds:.2f} s CPU ({LAST_WALL[0]:.2f} s wall), {peak / 1024 if peak else 0:.0f} MB, rc {rc}" + (f": {shown[:70]}" if shown else "")
    ROWS.append(("hostile", case, " ".join(figure.split()), "ok" if not problems else "FAIL: " + "; ".join(problems)))
    for p in problems:
        finding("hostile", f"{case}: {p}")
    return seconds, peak


def words_line(size, rng):
    letters = "qxzvjwk"
    parts = []
    total = 0
    while total < size:
        w = "".join(rng.choice(letters) for _ in range(rng.randint(3, 9)))
        parts.append(w)
        total += len(w) + 1
    return " ".join(parts)


def part_hostile():
    base = folder("hostile")
    rng = random.Random(11)
    db = os.path.join(base, "h.db")
    ok_run(["album", "--db", db, "new", "H", "--layout", "1-980", "--packet", "5"])
    ok_run(["album", "--db", db, "packet", "H", "1", "2", "3", "4", "5"])
    ok_run(["album", "--db", db, "packet", "H", "1", "2", "6", "7", "8"])

    def write(name, data):
        path = os.path.join(base, name)
        with open(path, "wb") as f:
            f.write(data if isinstance(data, bytes) else data.encode())
        return path

    new = lambda name, layout, *more: ["album", "--db", db, "new", name, "--layout", layout, "--packet", "5", *more]
    hostile("layout 1-2000000000", new("R1", "1-2000000000"), "refuse", limit=1)
    hostile("layout 1-99999999999999999999", new("R2", "1-99999999999999999999"), "refuse", limit=1)
    # One argument holds at most 128 KiB.
    # Labels are letters only: "S0 1-100000" would read as the single
    # picture S0 named "1-100000".
    letters = lambda i: "".join(chr(ord("A") + (i // 26 ** k) % 26) for k in range(3))
    hostile("layout of 7,000 sections of 100,000", new("R3", ", ".join(f"{letters(i)} 1-100000" for i in range(7000))),
            "refuse", limit=2)
    hostile("layout 120 kB list", new("R4", ", ".join(str(i) for i in range(1, 18000))[:120000].rsplit(",", 1)[0]),
            "any", limit=2)
    hostile("factor of 400 digits", new("R5", "1-10 x" + "9" * 400), "refuse", limit=1)
    hostile("factor 0.0…01 (400 digits)", new("R6", "1-10 x0." + "0" * 398 + "1"), "any", limit=1)
    hostile("--packet 4294967297", new("R7", "1-10")[:-1] + ["4294967297"], "refuse", limit=1)
    hostile("--packet-price -1", new("R8", "1-10", "--packet-price", "-1"), "refuse", limit=1)
    hostile("--budget 1e400", new("R9", "1-10", "--budget", "1e400"), "refuse", limit=1)
    hostile("name with bytes not UTF-8", new(b"M\xfcller\xff", "1-10"), "refuse", limit=1)
    hostile("name with an escape sequence", new("\x1b[31mRot\x1b[0m", "1-10"), "refuse", limit=1)
    hostile("name with a line break", new("Zwei\nZeilen", "1-10"), "refuse", limit=1)
    hostile("name of 120 kB", new("N" * 120000, "1-10"), "refuse", limit=1)
    hostile("list --format json after all that", ["album", "--db", db, "list", "--format", "json"], "ok",
            json_out=True, limit=1)
    hostile("packet code 400 digits", ["album", "--db", db, "packet", "H", "1", "2", "3", "4", "9" * 400], "refuse",
            limit=1)
    hostile("packet code with control characters", ["album", "--db", db, "packet", "H", "1\x07", "2", "3", "4", "\x1b[2J5"],
            "any", limit=1)
    hostile("packet of 1.5 MB unreadable words (12 arguments)",
            ["album", "--db", db, "packet", "H"] + [words_line(125000, rng) for _ in range(12)], "refuse", limit=3)
    hostile("packet of 100,000 codes", ["album", "--db", db, "packet", "H"] + [str(i % 980 + 1) for i in range(100000)],
            "refuse", limit=3)

    # Friends' lists.
    swap = lambda path, *more: ["album", "--db", db, "swap", "H", "--friend", path, *more]
    spans = {}
    for size, label in ((300_000, "300 kB"), (900_000, "900 kB"), (3_000_000, "3 MB"), (10_000_000, "10 MB")):
        path = write(f"words{size}.txt", "Fehlen: " + words_line(size, rng) + "\n")
        spans[size] = hostile(f"friend list, one line of unreadable words, {label}", swap(path), "any", limit=10)
    if spans[300_000][0] > 0.02:
        ratio = spans[10_000_000][0] / spans[300_000][0]
        ROWS.append(("hostile", "growth 300 kB → 10 MB (33×)", f"time ×{ratio:.1f}", "ok" if ratio < 66 else "FAIL"))
        if ratio >= 66:
            finding("hostile", f"unreadable words grow faster than linear: ×{ratio:.1f} for 33× the size")
    numbers = ", ".join(str(i % 980 + 1) for i in range(3_500_000))
    path = write("list10mb.txt", "Fehlen: " + numbers[:10_000_000].rsplit(",", 1)[0] + "\nDoppelte: 7\n")
    hostile("friend list of 10 MB numbers", swap(path), "any", limit=3)
    body = ("Fehlen: " + numbers)[:16 * 1024 * 1024 - 20].rsplit(",", 1)[0] + "\nDoppelte: 7\n"
    path = write("list16mib.txt", body)
    hostile(f"friend list of numbers just under 16 MiB", swap(path), "any", limit=3)
    path = write("list16mibplus.txt", "Fehlen: 1\n" + " " * (16 * 1024 * 1024))
    hostile("friend list just over 16 MiB", swap(path), "refuse", limit=1)
    path = write("range.txt", "Fehlen: 1-2000000000\nDoppelte: 3\n")
    hostile("friend list with range 1-2000000000", swap(path), "any", limit=1)
    path = write("latin1.txt", "# Liste von Jürgen Müßig\nFehlen: 9, 10\nDoppelte: 1, 2\n".encode("cp1252"))
    hostile("friend list in Windows-1252, --format json", swap(path, "--format", "json"), "ok", json_out=True, limit=1)
    path = write("bytes.txt", b"Fehlen: 9\xff\xfe, 10\x00\x01\nDoppelte: 1, \x1b[2J2\n")
    hostile("friend list with NUL, escape and stray bytes, --format json", swap(path, "--format", "json"), "any",
            json_out=True, limit=1)
    path = write("longline.txt", "Name: Lang\nSuche: 1 " + "q" * 10000 + "\n")
    hostile("friend list with a 10 kB unreadable word", swap(path), "any", limit=1)

    # Swap meets from lists.
    meet = lambda *paths: ["swapmeet", "--layout", "1-980", "--format", "json"] + [x for p in paths for x in ("--lists", p)]
    a = write("anna.txt", "Name: Anna\nFehlen: 7\nDoppelte: 12\n")
    b = write("mueller.txt", b"Name: M\xfcller\xff\nFehlen: 12\nDoppelte: 7\n")
    hostile("swapmeet, Name: line not UTF-8, --format json", meet(a, b), "ok", json_out=True, limit=1)
    c = write("ctl.txt", "Name: \x1b[31mCem\x07\nFehlen: 12\nDoppelte: 7\n")
    hostile("swapmeet, Name: line with control characters", meet(a, c), "any", json_out=True, limit=1)
    d = write("long.txt", "Name: Lang\nFehlen: 1 " + "q" * 10000 + "\nDoppelte: 7\n")
    hostile("swapmeet, a 10 kB unreadable line", meet(a, d), "any", json_out=True, limit=1)
    e = write("words3mb.txt", "Name: Viel\nFehlen: " + words_line(3_000_000, rng) + "\nDoppelte: 7\n")
    hostile("swapmeet, 3 MB of unreadable words", meet(a, e), "any", json_out=True, limit=5)
    f = write("name1mb.txt", "Name: " + "N" * 1_000_000 + "\nFehlen: 12\nDoppelte: 7\n")
    hostile("swapmeet, a Name: of 1 MB", meet(a, f), "any", json_out=True, limit=1)

    # Imports.
    imp = lambda path, *more: ["album", "--db", db, "import", path, *more]
    export = os.path.join(base, "h.json")
    ok_run(["album", "--db", db, "export", "H", "--output", export])
    exported = json.load(open(export))
    hostile("import nested brackets, 1 MB", imp(write("nest1.json", "[" * 1_000_000)), "refuse", limit=1)
    hostile("import nested brackets, 15 MB", imp(write("nest15.json", "[" * 15_000_000)), "refuse", limit=3)
    hostile("import nested brackets, 50 MB", imp(write("nest50.json", "[" * 50_000_000)), "refuse", limit=3)
    hostile("import 50 MB of spaces then JSON", imp(write("space50.json", " " * 50_000_000 + "{}")), "refuse", limit=3)
    hostile("import random bytes", imp(write("rand.json", rng.randbytes(100000))), "refuse", limit=1)
    hostile("import bytes not UTF-8 in the name",
            imp(write("badname.json", json.dumps(exported, ensure_ascii=False).replace('"H"', '"H\udcff"', 1)
                      .encode("utf-8", "surrogateescape"))), "refuse", limit=1)
    key = "name" if "name" in exported else "Name"
    for label, name in (("name with NUL", "a\u0000b"), ("name with ESC", "\u001b[31mrot"),
                        ("name of 1 MB", "n" * 1_000_000), ("empty name", "")):
        j = json.loads(json.dumps(exported))
        j[key] = name
        hostile(f"import, {label}", imp(write("imp.json", json.dumps(j))), "refuse", limit=1)
    hostile("import --as with a control character", imp(export, "--as", "a\u0001b"), "refuse", limit=1)
    hostile("import --format json (same album again)", imp(export, "--format", "json"), "any", json_out=True, limit=1)
    hostile("export --format json of all that", ["album", "--db", db, "export", "H"], "ok", json_out=True, limit=1)
    hostile("history --format json", ["album", "--db", db, "history", "H", "--format", "json"], "ok", json_out=True,
            limit=1)

    # Usage.
    hostile("unknown subcommand", ["album", "--db", db, "tüte", "H"], "refuse", limit=1)
    hostile("new without --layout", ["album", "--db", db, "new", "X", "--packet", "5"], "refuse", limit=1)
    hostile("no subcommand", ["album", "--db", db], "refuse", limit=1)
    hostile("--format xml", ["album", "--db", db, "list", "--format", "xml"], "refuse", limit=1)
    hostile("swapmeet without lists", ["swapmeet", "--layout", "1-10"], "refuse", limit=1)
    hostile("swapmeet --mode gierig", meet(a, a) + ["--mode", "gierig"], "refuse", limit=1)


# ---------------------------------------------------------------- report

def report():
    width = max(len(r[1]) for r in ROWS) if ROWS else 10
    part = None
    for p, case, figure, verdict in ROWS:
        if p != part:
            print(f"\n## {p}")
            part = p
        print(f"  {case:<{width}}  {verdict:<4}  {figure}")
    print("\n## messages")
    distinct = sorted(MESSAGES)
    flagged = 0
    for m in distinct:
        flags = []
        if english(m):
            flags.append("ENGLISH")
        if len(m) > 200:
            flags.append(f"LONG {len(m)}")
        if flags:
            flagged += 1
            print(f"  {' '.join(flags)}: {m[:160]}  (from {MESSAGE_SOURCES[m]})")
    print(f"  {len(distinct)} distinct lines printed ({sum(MESSAGES.values())} in all), {flagged} flagged")
    print("\n## findings")
    for f in FINDINGS or ["none"]:
        print("  " + f)


def main():
    global CLI, WORK
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--cli", default=os.path.join(REPO, "build", "release", "cli", "sammelbilder-cli"))
    parser.add_argument("--kills", type=int, default=1000)
    parser.add_argument("--kill-kinds", default=",".join(KILL_SHARES),
                        help="which steps are killed (undo and redo need packet); the kills are shared among them")
    parser.add_argument("--writers", type=int, default=16)
    parser.add_argument("--packets", type=int, default=2000)
    parser.add_argument("--parts", default="kills,concurrency,files,hostile")
    parser.add_argument("--seed", type=int, default=None)
    parser.add_argument("--keep", action="store_true", help="keep the temporary folder")
    parser.add_argument("--messages", action="store_true", help="print every distinct message")
    options = parser.parse_args()
    CLI = os.path.abspath(options.cli)
    if not os.access(CLI, os.X_OK):
        sys.exit(f"no companion at {CLI}: build it first (cmake --build --preset release --target sammelbilder-cli)")
    WORK = tempfile.mkdtemp(prefix="sammelbilder-campaign-")
    os.chmod(WORK, 0o755)
    seed = options.seed if options.seed is not None else random.randrange(1 << 30)
    rng = random.Random(seed)
    print(f"companion {CLI}, seed {seed}, folder {WORK}")
    parts = options.parts.split(",")
    start = time.monotonic()
    try:
        for name, action in (("kills", lambda: part_kills(rng, options.kills, options.kill_kinds.split(","))),
                             ("concurrency", lambda: part_concurrency(options.writers, options.packets)),
                             ("files", part_files), ("hostile", part_hostile)):
            if name in parts:
                t = time.monotonic()
                try:
                    action()
                except Exception as e:  # a broken part is a finding, the others still run
                    import traceback
                    traceback.print_exc()
                    finding(name, f"the campaign part stopped: {e!r}")
                print(f"{name}: {time.monotonic() - t:.0f} s", flush=True)
    finally:
        report()
        if options.messages:
            print("\n## all messages")
            for m in sorted(MESSAGES):
                print(f"  {MESSAGES[m]:5}  {m[:200]}")
        print(f"\n{time.monotonic() - start:.0f} s in all")
        if not options.keep:
            shutil.rmtree(WORK, ignore_errors=True)
    sys.exit(1 if FINDINGS else 0)


if __name__ == "__main__":
    main()
