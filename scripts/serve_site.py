#!/usr/bin/env python3
"""Serves the browser build's site (build-web/site/) on 127.0.0.1: each file's gzip copy,
where the build made one and the browser takes gzip, with Content-Encoding: gzip; no
directory listings; every answer revalidated (Last-Modified), so a new build shows at the
next reload. Usage: serve_site.py PORT DIRECTORY (PORT 0: a free one); prints the address."""
import email.utils
import http.server
import os
import sys

TYPES = {
    '.html': 'text/html; charset=utf-8', '.css': 'text/css; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8', '.wasm': 'application/wasm',
    '.data': 'application/octet-stream', '.md': 'text/plain; charset=utf-8',
    '.png': 'image/png', '.webmanifest': 'application/manifest+json',
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            if not self.path.split('?', 1)[0].endswith('/'):
                self.send_response(301)
                self.send_header('Location', self.path.split('?', 1)[0] + '/')
                self.send_header('Content-Length', '0')
                self.end_headers()
                return None
            path = os.path.join(path, 'index.html')
        if not os.path.isfile(path):
            self.send_error(404, 'Not found')
            return None
        packed = path + '.gz'
        gzip = 'gzip' in self.headers.get('Accept-Encoding', '') and os.path.isfile(packed)
        sent = packed if gzip else path
        stat = os.stat(sent)
        modified = email.utils.formatdate(int(stat.st_mtime), usegmt=True)
        since = self.headers.get('If-Modified-Since')
        if since:
            try:
                if email.utils.parsedate_to_datetime(since).timestamp() >= int(stat.st_mtime):
                    self.send_response(304)
                    self.send_header('Last-Modified', modified)
                    self.send_header('Vary', 'Accept-Encoding')
                    self.end_headers()
                    return None
            except (TypeError, ValueError):
                pass
        f = open(sent, 'rb')
        self.send_response(200)
        self.send_header('Content-Type', TYPES.get(os.path.splitext(path)[1], 'application/octet-stream'))
        if gzip:
            self.send_header('Content-Encoding', 'gzip')
        self.send_header('Content-Length', str(stat.st_size))
        self.send_header('Last-Modified', modified)
        self.send_header('Cache-Control', 'no-cache')
        self.send_header('Vary', 'Accept-Encoding')
        self.end_headers()
        return f

    def list_directory(self, path):
        self.send_error(404, 'Not found')
        return None


def main():
    port, directory = int(sys.argv[1]), sys.argv[2]
    handler = lambda *a, **k: SiteHandler(*a, directory=directory, **k)
    with http.server.ThreadingHTTPServer(('127.0.0.1', port), handler) as server:
        print(f'Kalven is at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops the server)', flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == '__main__':
    main()
