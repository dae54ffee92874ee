"""What the server's load and cluster scripts share: an HTTP client and a percentile."""
import http.client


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
