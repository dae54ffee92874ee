#!/usr/bin/env python3
"""Load and fault run of kalven-server on loopback, bounded in count and time.

CLIENTS players each submit real recordings of the test course and read its table for
SECONDS; then every submission answered "listed" must be in the table. With --kill the
server is killed (SIGKILL) half-way and started again on the same port and database:
nothing answered "listed" may be lost and the database must be whole. Then table reads
paced at --rate a second for --read-seconds, and one-minute recordings verified one
after another. Prints the figures; exit status 0 only when every check held.
"""
import argparse, hashlib, json, os, random, signal, sqlite3, statistics
import subprocess, sys, tempfile, threading, time

from server_client import Client, paced_reads, percentile

# The run ends through os._exit, which flushes nothing: every line goes out as printed, or
# a pipe (the tests read the figures through one) would get none of them.
sys.stdout.reconfigure(line_buffering=True)

PROCS = []  # the servers started, ended whatever happens
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def start(server, work, port):
    out = open(os.path.join(work, "server.out"), "w")
    p = subprocess.Popen([server, "--port", str(port), "--db", "sqlite:" + os.path.join(work, "db"),
                          "--data-dir", os.path.join(ROOT, "tests/data/game"),
                          "--writes-per-minute", "0", "--reads-per-minute", "0"],
                         stdout=out, stderr=subprocess.STDOUT)
    for _ in range(400):
        text = open(os.path.join(work, "server.out")).read()
        if "http://127.0.0.1:" in text:
            return p, int(text.split("http://127.0.0.1:")[1].split("/")[0])
        if p.poll() is not None:
            sys.exit("the server did not start:\n" + text)
        time.sleep(0.02)
    p.kill()
    sys.exit("the server did not say where it listens")


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    a.add_argument("--build", default=os.path.join(ROOT, "build"))
    a.add_argument("--clients", type=int, default=50)
    a.add_argument("--seconds", type=float, default=30)
    a.add_argument("--kill", action="store_true")
    a.add_argument("--rate", type=int, default=500)
    a.add_argument("--read-seconds", type=float, default=10)
    a.add_argument("--minutes", type=int, default=16, help="one-minute recordings to verify")
    o = a.parse_args()
    # However it goes, the run ends: a watchdog ends the process.
    limit = o.seconds * 3 + o.read_seconds * 2 + o.minutes * 2 + 120
    def give_up():
        print("FAILED: the run took longer than %.0f s" % limit)
        for p in PROCS:
            p.kill()
        os._exit(3)
    watchdog = threading.Timer(limit, give_up)
    watchdog.daemon = True
    watchdog.start()

    work = tempfile.mkdtemp(prefix="kalven-load-")
    server = os.path.join(o.build, "kalven-server")
    flights_dir = os.path.join(work, "flights")
    subprocess.run([os.path.join(o.build, "kalven-test-flights"), os.path.join(ROOT, "tests/data/game"),
                    flights_dir, str(2 * o.clients)], check=True, stdout=subprocess.DEVNULL)
    flights = [open(os.path.join(flights_dir, "flight-%03d.flight" % i), "rb").read() for i in range(2 * o.clients)]
    minute = open(os.path.join(flights_dir, "minute.flight"), "rb").read()
    proc, port = start(server, work, 0)
    procs = PROCS
    procs.append(proc)
    c = Client(port, attempts=2)
    courses = json.loads(c.request("GET", "/api/v1/courses?name=FLAT")[1])
    course = courses[0]["id"]
    tokens = []
    for i in range(o.clients):
        s, body = c.request("POST", "/api/v1/players", json.dumps({"name": "Load%02d" % i}), ctype="application/json")
        tokens.append(json.loads(body)["token"])

    stop_at = time.monotonic() + o.seconds
    lock = threading.Lock()
    listed = {}     # player -> the times answered "listed"
    sub_lat, read_lat, refused, failed, other = [], [], [], [0], [0]

    def client(i):
        cl, rnd = Client(port, attempts=2), random.Random(i)
        name = "Load%02d" % i
        while time.monotonic() < stop_at:
            if rnd.random() < 0.25:
                f = flights[2 * i + rnd.randrange(2)]
                t0 = time.monotonic()
                s, body = cl.request("POST", "/api/v1/submissions", f, tokens[i])
                dt = time.monotonic() - t0
                with lock:
                    if s == 200:
                        sub_lat.append(dt)
                        listed.setdefault(name, []).append(json.loads(body)["time"])
                    elif s == 0:
                        failed[0] += 1
                    else:
                        refused.append(body[:200])
            else:
                t0 = time.monotonic()
                s, _ = cl.request("GET", "/api/v1/courses/" + course if rnd.random() < 0.8 else "/courses")
                with lock:
                    if s == 200:
                        read_lat.append(time.monotonic() - t0)
                    elif s == 0:
                        failed[0] += 1
                    else:
                        other[0] += 1

    threads = [threading.Thread(target=client, args=(i,)) for i in range(o.clients)]
    t_start = time.monotonic()
    for t in threads:
        t.start()
    downtime = None
    if o.kill:
        time.sleep(o.seconds / 2)
        t0 = time.monotonic()
        procs[-1].send_signal(signal.SIGKILL)
        procs[-1].wait()
        p2, _ = start(server, work, port)
        procs.append(p2)
        downtime = time.monotonic() - t0
    for t in threads:
        t.join()
    elapsed = time.monotonic() - t_start

    ok = True
    def check(cond, what):
        nonlocal ok
        if not cond:
            ok = False
            print("FAILED:", what)

    table = json.loads(Client(port, attempts=2).request("GET", "/api/v1/courses/" + course)[1])["table"]
    best = {e["name"]: e["time"] for e in table}
    lost = [n for n, times in listed.items() if n not in best or best[n] > min(times)]
    check(not lost, "listed but missing from the table: %s" % lost[:5])
    check(not refused, "refused submissions: %s" % refused[:3])

    # Reads paced at the rate, over several connections.
    paced = paced_reads(lambda: Client(port, attempts=2), "/api/v1/courses/" + course, o.rate, o.read_seconds)
    paced_ok = [dt for s, dt in paced if s == 200]
    check(len(paced_ok) == len(paced), "paced reads that failed: %d" % (len(paced) - len(paced_ok)))

    # One-minute recordings, verified one after another by one client.
    s, body = c.request("POST", "/api/v1/players", json.dumps({"name": "Minute"}), ctype="application/json")
    c = Client(port, attempts=2)
    mtoken = json.loads(body)["token"]
    t0 = time.monotonic()
    for _ in range(o.minutes):
        s, body = c.request("POST", "/api/v1/submissions", minute, mtoken)
        check(s == 200, "the minute was not listed: %s" % body[:200])
    per_minute = (time.monotonic() - t0) / max(1, o.minutes)

    status = open("/proc/%d/status" % procs[-1].pid).read()
    rss = {l.split(":")[0]: int(l.split()[1]) for l in status.splitlines() if l.startswith(("VmRSS", "VmHWM"))}
    procs[-1].send_signal(signal.SIGTERM)
    procs[-1].wait(timeout=30)

    db = sqlite3.connect(os.path.join(work, "db", "kalven.sqlite"))
    check(db.execute("PRAGMA integrity_check").fetchone()[0] == "ok", "the database is damaged")
    for rec, in db.execute("SELECT recording FROM entries"):
        row = db.execute("SELECT bytes FROM blobs WHERE hash = ?", (rec,)).fetchone()
        check(row is not None and hashlib.sha256(row[0]).hexdigest() == rec, "entry's recording %s missing" % rec)
    db.close()

    n_sub, n_read = len(sub_lat), len(read_lat)
    print("clients %d, %.1f s%s" % (o.clients, elapsed, ", killed and restarted in %.2f s" % downtime if o.kill else ""))
    print("submissions listed %d (%.1f/s), median %.1f ms, p99 %.1f ms; failed over the kill %d" %
          (n_sub, n_sub / elapsed, 1000 * statistics.median(sub_lat or [0]), 1000 * percentile(sub_lat, 0.99), failed[0]))
    print("reads %d (%.0f/s), median %.2f ms, p99 %.2f ms" %
          (n_read, n_read / elapsed, 1000 * statistics.median(read_lat or [0]), 1000 * percentile(read_lat, 0.99)))
    print("paced reads at %d/s for %.0f s: %d, median %.2f ms, p99 %.2f ms" %
          (o.rate, o.read_seconds, len(paced_ok), 1000 * statistics.median(paced_ok or [0]), 1000 * percentile(paced_ok, 0.99)))
    print("one-minute recordings verified one after another: %.0f ms each (%.1f a second)" %
          (1000 * per_minute, 1 / per_minute))
    print("server memory: %d kB resident, %d kB at most" % (rss.get("VmRSS", 0), rss.get("VmHWM", 0)))
    print("entries in the table %d; %s" % (len(table), "all checks passed" if ok else "CHECKS FAILED"))
    subprocess.run(["rm", "-rf", work])
    os._exit(0 if ok else 1)


if __name__ == "__main__":
    try:
        main()
    except BaseException as e:  # whatever went wrong, the server goes with the script
        print("FAILED:", repr(e))
        for p in PROCS:
            p.kill()
        os._exit(1)
