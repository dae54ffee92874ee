"""What the server's load and cluster scripts share: an HTTP client, a percentile and paced
reads."""
import http.client, threading, time


class Client:
    """One keep-alive connection to 127.0.0.1:port, made again after a failure; a request is
    tried up to `attempts` times; status 0 when no answer."""

    def __init__(self, port, timeout=30, attempts=1):
        self.port, self.conn, self.timeout, self.attempts = port, None, timeout, attempts

    def request(self, method, path, body=None, token=None, ctype="application/octet-stream"):
        headers = {"Content-Type": ctype}
        if token:
            headers["Authorization"] = "Bearer " + token
        for _ in range(self.attempts):
            try:
                if self.conn is None:
                    self.conn = http.client.HTTPConnection("127.0.0.1", self.port, timeout=self.timeout)
                self.conn.request(method, path, body=body, headers=headers)
                r = self.conn.getresponse()
                return r.status, r.read()
            except (OSError, http.client.HTTPException):
                if self.conn:
                    self.conn.close()
                self.conn = None
        return 0, b""


def percentile(values, p):
    v = sorted(values)
    return v[min(len(v) - 1, int(len(v) * p))] if v else float("nan")


def paced_reads(make_client, path, rate, seconds, n_threads=10):
    """GETs of path paced at `rate` a second in all, over n_threads connections (each from
    make_client()), for `seconds`: a (status, seconds taken) pair for each."""
    paced, lock = [], threading.Lock()

    def reader():
        cl = make_client()
        interval, t_next = n_threads / rate, time.monotonic()
        end = t_next + seconds
        while t_next < end:
            time.sleep(max(0, t_next - time.monotonic()))
            t = time.monotonic()
            s, _ = cl.request("GET", path)
            with lock:
                paced.append((s, time.monotonic() - t))
            t_next += interval
    readers = [threading.Thread(target=reader) for _ in range(n_threads)]
    for t in readers:
        t.start()
    for t in readers:
        t.join()
    return paced
