#!/usr/bin/env python3
"""The online hall of fame past one machine, on this one: bounded load and faults.

Starts a throw-away PostgreSQL cluster (scripts/pg_cluster.sh), SERVERS kalven-servers on
it behind nginx (a generated configuration on a loopback port) and WORKERS verification
workers, all on loopback. CLIENTS players submit real recordings of the test course and
read its table through nginx for SECONDS. With --faults, in the middle of the load: a
worker is killed (SIGKILL) while it flies a job, then a server, then PostgreSQL is
restarted. Then every submission answered "queued" must end listed, each job judged once,
the killed worker's job by another within its lease, the servers answering 503 while the
database was down and recovering by themselves.

With --measure it then measures (figures printed, nothing checked against a target):
one-minute recordings verified a second by one and by two workers, table reads a second
through nginx with one and with three servers (wrk when installed), the p99 of a table
read paced at --rate a second, and the time from "queued" to "listed" under the load.
Everything stops by itself: a watchdog ends the run and what it started.
"""
import argparse, json, os, random, shutil, signal, statistics, subprocess, sys
import tempfile, threading, time

from server_client import Client, paced_reads, percentile

# The run ends through os._exit, which flushes nothing: every line goes out as printed, or
# a pipe (the tests read the figures through one) would get none of them.
sys.stdout.reconfigure(line_buffering=True)

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
PROCS = []          # every process started, ended whatever happens
CLUSTER = [None]    # the PostgreSQL cluster's folder, removed whatever happens
WORK = [None]


def cleanup():
    # Each started in a process group of its own: the group goes with it (nginx's workers,
    # a verifying child), even when its leader was killed before.
    for p in PROCS:
        try:
            os.killpg(p.pid, signal.SIGKILL)
        except OSError:
            pass
    for p in PROCS:
        try:
            p.wait(timeout=5)
        except subprocess.TimeoutExpired:
            pass
    if CLUSTER[0]:
        subprocess.run([os.path.join(ROOT, "scripts/pg_cluster.sh"), "remove", CLUSTER[0]],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        CLUSTER[0] = None
    if WORK[0]:
        shutil.rmtree(WORK[0], ignore_errors=True)
        WORK[0] = None


def free_port():
    import socket
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Cluster:
    def __init__(self, o, work):
        self.o, self.work = o, work
        self.bin = os.path.join(o.build, "kalven-server")
        self.data = os.path.join(ROOT, "tests/data/game")
        out = subprocess.run([os.path.join(ROOT, "scripts/pg_cluster.sh"), "start"], check=True,
                             capture_output=True, text=True).stdout.split()
        CLUSTER[0], self.uri = out[0], out[1]
        self.servers = {}   # index -> (process, port)
        self.workers = {}   # index -> process
        self.nginx = {}     # name -> port

    def log(self, name):
        return open(os.path.join(self.work, name + ".log"), "a")

    def start_server(self, i, port=0):
        p = subprocess.Popen([self.bin, "--port", str(port), "--db", self.uri, "--files",
                              os.path.join(self.work, "files-s%d" % i), "--data-dir", self.data,
                              "--writes-per-minute", "0", "--reads-per-minute", "0", "--servers", str(self.o.servers),
                              "--jobs", "2"], stdout=subprocess.PIPE, stderr=self.log("server%d" % i), text=True,
                             start_new_session=True)
        PROCS.append(p)
        line = p.stdout.readline()
        if "http://127.0.0.1:" not in line:
            raise RuntimeError("server %d did not start: %s" % (i, line))
        self.servers[i] = (p, int(line.split("http://127.0.0.1:")[1].split("/")[0]))
        threading.Thread(target=p.stdout.read, daemon=True).start()

    def start_worker(self, i):
        p = subprocess.Popen([self.bin, "worker", "--db", self.uri, "--files", os.path.join(self.work, "files-w%d" % i),
                              "--data-dir", self.data, "--lease", str(self.o.lease), "--poll", str(self.o.poll)],
                             stdout=self.log("worker%d" % i), stderr=subprocess.STDOUT, start_new_session=True)
        PROCS.append(p)
        self.workers[i] = p

    def start_nginx(self, name, indexes):
        port = free_port()
        prefix = os.path.join(self.work, "nginx-" + name)
        os.makedirs(prefix, exist_ok=True)
        upstreams = "".join("    server 127.0.0.1:%d max_fails=1 fail_timeout=2s;\n" % self.servers[i][1]
                            for i in indexes)
        user = "user nobody nogroup;\n" if os.getuid() == 0 else ""
        conf = f"""{user}worker_processes 2;
pid {prefix}/nginx.pid;
error_log {prefix}/error.log warn;
events {{ worker_connections 1024; }}
http {{
    access_log off;
    client_body_temp_path {prefix}/body;
    proxy_temp_path {prefix}/proxy;
    fastcgi_temp_path {prefix}/fastcgi;
    uwsgi_temp_path {prefix}/uwsgi;
    scgi_temp_path {prefix}/scgi;
    client_max_body_size 6m;
    client_body_buffer_size 4m;
    upstream kalven {{
{upstreams}        keepalive 64;
    }}
    server {{
        listen 127.0.0.1:{port};
        location / {{
            proxy_pass http://kalven;
            proxy_http_version 1.1;
            proxy_set_header Connection "";
            proxy_set_header X-Real-IP $remote_addr;
            proxy_connect_timeout 2s;
            proxy_read_timeout 90s;
        }}
    }}
}}
"""
        with open(os.path.join(prefix, "nginx.conf"), "w") as f:
            f.write(conf)
        if os.getuid() == 0:
            os.chmod(self.work, 0o755)
            os.chmod(prefix, 0o777)
        nginx = shutil.which("nginx") or "/usr/sbin/nginx"
        p = subprocess.Popen([nginx, "-p", prefix, "-c", os.path.join(prefix, "nginx.conf"), "-e",
                              os.path.join(prefix, "error.log"), "-g", "daemon off;"],
                             stdout=self.log("nginx-" + name), stderr=subprocess.STDOUT, start_new_session=True)
        PROCS.append(p)
        for _ in range(200):
            if Client(port, 1).request("GET", "/healthz")[0] == 200:
                self.nginx[name] = port
                return port
            if p.poll() is not None:
                raise RuntimeError("nginx did not start: " + open(os.path.join(prefix, "error.log")).read())
            time.sleep(0.025)
        raise RuntimeError("nginx did not answer")

    def psql(self, sql):
        psql = "/usr/lib/postgresql/15/bin/psql"
        return subprocess.run([psql, "-At", "-F", "|", self.uri, "-c", sql], check=True, capture_output=True,
                              text=True).stdout.strip()

    def pg(self, what):
        subprocess.run([os.path.join(ROOT, "scripts/pg_cluster.sh"), what, CLUSTER[0]], check=True)


def children_of(pid):
    """The pids of a process's children (of each of its threads), [] once it is gone."""
    children = []
    try:
        for task in os.listdir("/proc/%d/task" % pid):
            children += [int(c) for c in open("/proc/%d/task/%s/children" % (pid, task)).read().split()]
    except OSError:
        pass
    return children


def flying(pid):
    """Whether a worker flies a job now: a child of one of its warm launchers ("--child
    launch", kept between jobs) runs, or a child started for the job itself."""
    for c in children_of(pid):
        try:
            launcher = open("/proc/%d/cmdline" % c).read().split("\0")[1:3] == ["--child", "launch"]
        except OSError:
            continue
        if not launcher or children_of(c):
            return True
    return False


def kill_worker_mid_job(cluster, i, limit):
    """Kills worker i with SIGKILL once a verifying child of it is seen; the job it held."""
    w = cluster.workers[i]
    end = time.monotonic() + limit
    while time.monotonic() < end:
        # A job's child runs only while a taker thread holds its job.
        if flying(w.pid):
            # Frozen first, and a moment for a verdict already sent to land: a job it still
            # holds then is one it is in the middle of.
            w.send_signal(signal.SIGSTOP)
            time.sleep(0.05)
            held = cluster.psql("SELECT id FROM jobs WHERE state = 'verifying' AND worker LIKE '%%:%d.%%'" % w.pid)
            if held:
                w.send_signal(signal.SIGKILL)
                w.wait()
                return held.splitlines()[0]
            w.send_signal(signal.SIGCONT)
        time.sleep(0.001)
    return None


def main():
    a = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    a.add_argument("--build", default=os.path.join(ROOT, "build"))
    a.add_argument("--servers", type=int, default=3)
    a.add_argument("--workers", type=int, default=2)
    a.add_argument("--clients", type=int, default=20)
    a.add_argument("--seconds", type=float, default=20)
    a.add_argument("--pause", type=float, default=0.01, help="seconds each client waits between its requests")
    a.add_argument("--lease", type=int, default=5, help="seconds a worker holds a job")
    a.add_argument("--poll", type=int, default=60,
                   help="seconds between an idle worker's looks at the queue: longer than the run waits for it "
                        "to drain, so that the jobs are taken as the database tells of them (after its restart too)")
    a.add_argument("--faults", action="store_true")
    a.add_argument("--measure", action="store_true")
    a.add_argument("--rate", type=int, default=500)
    a.add_argument("--minutes", type=int, default=40, help="one-minute recordings per verification measurement")
    o = a.parse_args()
    limit = o.seconds * 2 + o.lease * 4 + 90 + (180 if o.measure else 0)

    def timeout():
        print("FAILED: the run did not end within %.0f s" % limit)
        cleanup()
        os._exit(3)
    watchdog = threading.Timer(limit, timeout)
    watchdog.daemon = True
    watchdog.start()

    work = WORK[0] = tempfile.mkdtemp(prefix="kalven-cluster-")
    flights_dir = os.path.join(work, "flights")
    subprocess.run([os.path.join(o.build, "kalven-test-flights"), os.path.join(ROOT, "tests/data/game"), flights_dir,
                    str(2 * o.clients + 2)], check=True, stdout=subprocess.DEVNULL)
    # Two flights of each player's own (a flight is the first lister's): the last two the prober's.
    flights = [open(os.path.join(flights_dir, "flight-%03d.flight" % i), "rb").read()
               for i in range(2 * o.clients + 2)]
    minute = open(os.path.join(flights_dir, "minute.flight"), "rb").read()

    t0 = time.monotonic()
    c = Cluster(o, work)
    for i in range(o.servers):
        c.start_server(i)
    for i in range(o.workers):
        c.start_worker(i)
    front = c.start_nginx("all", range(o.servers))
    print("PostgreSQL, %d servers behind nginx and %d workers started in %.1f s" %
          (o.servers, o.workers, time.monotonic() - t0))

    ok = True
    def check(cond, what):
        nonlocal ok
        if not cond:
            ok = False
            print("FAILED:", what)

    api = Client(front)
    course = json.loads(api.request("GET", "/api/v1/courses?name=FLAT")[1])[0]["id"]
    tokens = []
    for i in range(o.clients + 1):
        s, body = api.request("POST", "/api/v1/players", json.dumps({"name": "Player%02d" % i}), ctype="application/json")
        check(s == 201, "register answered %d" % s)
        tokens.append(json.loads(body)["token"])

    lock = threading.Lock()
    queued = []            # (player index, job id)
    failed = {}            # status -> count of submissions not accepted (a server or the database gone)
    reads = {"ok": 0, "503": 0, "other": 0}
    read_lat = []
    stop_at = time.monotonic() + o.seconds

    slowest = [0.0, ""]
    refusals = []
    def client(i):
        cl, rnd = Client(front), random.Random(i)
        while time.monotonic() < stop_at:
            t_req = time.monotonic()
            if rnd.random() < 0.25:
                s, body = cl.request("POST", "/api/v1/submissions", flights[2 * i + rnd.randrange(2)], tokens[i])
                with lock:
                    if s == 202:
                        queued.append((i, json.loads(body)["id"]))
                    else:
                        failed[s] = failed.get(s, 0) + 1
            else:
                t = time.monotonic()
                s, _ = cl.request("GET", "/api/v1/courses/" + course)
                with lock:
                    if s == 200:
                        reads["ok"] += 1
                        read_lat.append(time.monotonic() - t)
                    else:
                        reads["503" if s == 503 else "other"] += 1
                        refusals.append(int(t - load_start))
            with lock:
                if time.monotonic() - t_req > slowest[0]:
                    slowest[:] = [time.monotonic() - t_req, "%d at %.1f s" % (s, t_req - load_start)]
            time.sleep(o.pause)

    # The time from "queued" to "listed": one more player submitting and polling closely.
    to_listed = []
    def prober():
        cl = Client(front)
        k = 0
        while time.monotonic() < stop_at:
            s, body = cl.request("POST", "/api/v1/submissions", flights[2 * o.clients + k % 2], tokens[o.clients])
            k += 1
            if s != 202:
                time.sleep(0.05)
                continue
            t, poll = time.monotonic(), json.loads(body)["poll"]
            while time.monotonic() - t < 30:
                s, body = cl.request("GET", poll)
                if s not in (202, 0, 502, 503):
                    break
                time.sleep(0.005)
            if s == 200:
                to_listed.append(time.monotonic() - t)
            time.sleep(0.1)

    threads = [threading.Thread(target=client, args=(i,)) for i in range(o.clients)]
    threads.append(threading.Thread(target=prober))
    load_start = time.monotonic()
    for t in threads:
        t.start()

    killed_job, down_answers, recovered_in = None, [], None
    if o.faults:
        time.sleep(o.seconds * 0.15)
        killed_job = kill_worker_mid_job(c, 0, o.seconds * 0.3)
        killed_at = time.time()
        check(killed_job is not None, "no worker was seen in the middle of a job to kill")
        print("worker 0 killed (SIGKILL) while flying job %s" % (killed_job or "?")[:8])
        time.sleep(o.seconds * 0.15)
        victim, victim_port = c.servers[o.servers - 1]
        victim.send_signal(signal.SIGKILL)
        victim.wait()
        print("server %d killed (SIGKILL)" % (o.servers - 1))
        time.sleep(o.seconds * 0.15)
        c.pg("stop")
        t_down = time.monotonic()
        print("PostgreSQL stopped")
        # While it is down each live server says so: not ready, and its requests refused with 503.
        for i, (p, port) in c.servers.items():
            if p.poll() is None:
                down_answers.append((Client(port, 5).request("GET", "/healthz")[0],
                                     Client(port, 5).request("GET", "/api/v1/courses/" + course)[0]))
        time.sleep(max(0.5, o.seconds * 0.05))
        c.pg("start-again")
        print("PostgreSQL started again after %.1f s" % (time.monotonic() - t_down))
        t_up = time.monotonic()
        live = [port for p, port in c.servers.values() if p.poll() is None]
        while time.monotonic() - t_up < 20:
            if all(Client(port, 2).request("GET", "/healthz")[0] == 200 for port in live):
                recovered_in = time.monotonic() - t_up
                break
            time.sleep(0.05)
        # The killed worker again, so two take jobs to the end.
        c.start_worker(0)
    for t in threads:
        t.join()
    load_time = time.monotonic() - load_start

    # Every job answered "queued" ends judged, within the lease of a dead worker's job.
    t = time.monotonic()
    while time.monotonic() - t < o.lease * 2 + 30:
        if c.psql("SELECT COUNT(*) FROM jobs WHERE state <> 'done'") == "0":
            break
        time.sleep(0.1)
    drained = time.monotonic() - t
    verdicts = {}
    for row in c.psql("SELECT id, status, attempt FROM jobs").splitlines():
        jid, status, attempt = row.split("|")
        verdicts[jid] = (int(status), int(attempt))
    lost = [j for _, j in queued if j not in verdicts or verdicts[j][0] != 200]
    check(queued, "no submission was queued")
    check(not lost, "%d of %d queued submissions did not end listed: %s" %
          (len(lost), len(queued), [verdicts.get(j) for j in lost[:5]]))
    check(c.psql("SELECT COUNT(*) FROM jobs WHERE state <> 'done'") == "0", "jobs left undone")
    table = json.loads(api.request("GET", "/api/v1/courses/" + course)[1])["table"]
    names = [e["name"] for e in table]
    check(len(names) == len(set(names)), "a player listed twice")
    listed_players = {"Player%02d" % i for i, _ in queued}
    check(listed_players <= set(names), "listed players missing from the table: %s" % (listed_players - set(names)))
    for i, j in queued:
        if j in verdicts:
            s, body = api.request("GET", "/api/v1/submissions/" + j)
            if s != 200 or json.loads(body).get("status") != "listed":
                check(False, "submission %s answers %d %s" % (j[:8], s, body[:100]))
                break
    # Each job's one verdict: a job flown twice (its first worker killed) is still listed once.
    retried = {j: v for j, v in verdicts.items() if v[1] > 1}
    check(all(v[0] == 200 for v in retried.values()), "a job taken again was not listed: %s" % retried)
    if o.faults:
        check(killed_job in retried, "the killed worker's job was not taken again: %s" % (verdicts.get(killed_job),))
        if killed_job:
            # Its lease, and a second more for a worker that found the restarted database down.
            took = float(c.psql("SELECT EXTRACT(EPOCH FROM finished) FROM jobs WHERE id = '%s'" % killed_job)) - killed_at
            check(took < o.lease + 4, "the killed worker's job was done %.1f s after the kill (lease %d s)" %
                  (took, o.lease))
            print("the killed worker's job was done by another %.1f s after the kill (lease %d s)" % (took, o.lease))
        check(down_answers and all(h == 503 and r == 503 for h, r in down_answers),
              "while the database was down the servers answered %s" % down_answers)
        check(recovered_in is not None, "the servers did not recover by themselves")
        check(c.psql("SELECT COUNT(*) FROM entries e JOIN blobs b ON b.hash = e.recording") ==
              c.psql("SELECT COUNT(*) FROM entries"), "an entry's recording is missing")

    # The designer's tool through nginx: it waits for the queued flight's verdict.
    game = os.path.join(c.work, "game")
    os.makedirs(game)
    tool = os.path.join(o.build, "kalven-tool")
    server = "http://127.0.0.1:%d/" % front
    for f in os.listdir(c.data):
        shutil.copy(os.path.join(c.data, f), game)
    reg = subprocess.run([tool, "online", "register", "Toolmaker", "--server", server, "--game-dir", game],
                         capture_output=True, text=True)
    check(reg.returncode == 0, "the tool did not register: %s" % reg.stdout + reg.stderr)
    minute_path = os.path.join(c.work, "flights", "minute.flight")
    sub = subprocess.run([tool, "online", "submit", minute_path, "--server", server, "--game-dir", game],
                         capture_output=True, text=True, timeout=60)
    check(sub.returncode == 0 and sub.stdout.startswith("verifying ...\nlisted: rank "),
          "the tool's submit said: %r %r" % (sub.stdout, sub.stderr))
    print("the tool's submit through nginx: %s" % " / ".join(sub.stdout.splitlines()))

    print("load: %d clients for %.1f s through nginx: %d submissions queued (%s not accepted while a server or "
          "the database was gone), %d table reads (%d answered 503), read median %.1f ms, p99 %.1f ms" %
          (o.clients, load_time, len(queued), sum(failed.values()) or "none", reads["ok"], reads["503"],
           1000 * statistics.median(read_lat or [0]), 1000 * percentile(read_lat, 0.99)))
    print("failed submissions by status:", failed, "; refused reads by second:",
          {k: refusals.count(k) for k in sorted(set(refusals))})
    print("slowest request of the load: %.2f s (%s)" % tuple(slowest))
    print("queue drained %.1f s after the load; %d jobs, %d taken again after a worker died" %
          (drained, len(verdicts), len(retried)))
    if to_listed:
        print("queued to listed under the load: median %.0f ms, p99 %.0f ms (%d probes)" %
              (1000 * statistics.median(to_listed), 1000 * percentile(to_listed, 0.99), len(to_listed)))
    if o.faults:
        print("while PostgreSQL was down: %s (healthz, table read) from each live server; all ready again %.1f s "
              "after it came back" % (down_answers, recovered_in or -1))

    if o.measure and ok:
        measure(c, o, course, tokens[o.clients], minute, flights[2 * o.clients], check)

    print("all checks passed" if ok else "CHECKS FAILED")
    cleanup()
    os._exit(0 if ok else 1)


def measure(c, o, course, token, minute, short, check):
    # The server killed by the faults, again on its port.
    for i, (p, port) in list(c.servers.items()):
        if p.poll() is not None:
            c.start_server(i, port)
    # Verifications a second: the workers stopped, the queue filled, then one (or two) let go.
    api = Client(c.nginx["all"])
    for what, recording, count, n_workers in (("one-minute recordings", minute, o.minutes, 1),
                                              ("one-minute recordings", minute, o.minutes, 2),
                                              ("flights of 3 s", short, 5 * o.minutes, 1),
                                              ("flights of 3 s", short, 5 * o.minutes, 2)):
        for w in list(c.workers.values()):
            if w.poll() is None:
                w.send_signal(signal.SIGTERM)
                w.wait(timeout=30)
        c.workers.clear()
        for _ in range(count):
            s, _ = api.request("POST", "/api/v1/submissions", recording, token)
            check(s == 202, "a recording was not queued: %d" % s)
        t = time.monotonic()
        for i in range(n_workers):
            c.start_worker(10 + i)
        while c.psql("SELECT COUNT(*) FROM jobs WHERE state <> 'done'") != "0" and time.monotonic() - t < 120:
            time.sleep(0.02)
        dt = time.monotonic() - t
        print("%s verified by %d worker%s: %d in %.2f s, %.1f a second" %
              (what, n_workers, "" if n_workers == 1 else "s", count, dt, count / dt))

    # Table reads a second through nginx, in front of one server and of all of them.
    c.start_nginx("one", [0])
    wrk = shutil.which("wrk")
    for name in ("one", "all"):
        url = "http://127.0.0.1:%d/api/v1/courses/%s" % (c.nginx[name], course)
        if wrk:
            out = subprocess.run([wrk, "-t4", "-c64", "-d5s", "--latency", url], capture_output=True, text=True).stdout
            rate = [l for l in out.splitlines() if l.startswith("Requests/sec")]
            p99 = [l for l in out.splitlines() if l.strip().startswith("99%")]
            print("table reads through nginx to %s: %s, %s (wrk, 64 connections)" %
                  ("1 server" if name == "one" else "%d servers" % o.servers, rate[0].split()[-1] + "/s",
                   "p99 " + p99[0].split()[-1] if p99 else ""))
        else:
            print("(wrk is not installed: scripts/deps.sh bench installs it) ")

    # Reads paced at the rate through nginx to all the servers.
    paced = paced_reads(lambda: Client(c.nginx["all"]), "/api/v1/courses/" + course, o.rate, 10)
    good = [dt for s, dt in paced if s == 200]
    print("table reads paced at %d a second through nginx for 10 s: %d, median %.2f ms, p99 %.2f ms" %
          (o.rate, len(good), 1000 * statistics.median(good or [0]), 1000 * percentile(good, 0.99)))


if __name__ == "__main__":
    try:
        main()
    except BaseException as e:  # whatever went wrong, what was started goes with the script
        print("FAILED:", repr(e))
        cleanup()
        os._exit(1)
