"""Serves a folder on 127.0.0.1 with the headers the game's page needs.

Cross-origin isolation (COOP/COEP) lets the page use shared memory, which the game's threads need;
with --no-isolation the headers are left out, to see the page's message for that case. Files are
sent gzip-compressed when the browser accepts it (what a real host does), cached in memory, in
pieces as a real host streams them. --hold FILE (for the browser test) sends the first half of
that file's body, then waits until /release-hold is asked for, so a page can be seen mid-download.
"""
import argparse
import functools
import gzip
import http.server
import os
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    isolation = True
    hold = None
    released = threading.Event()
    gz_cache = {}
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript", ".data": "application/octet-stream"}

    def end_headers(self):
        if self.isolation:
            self.send_header("Cross-Origin-Opener-Policy", "same-origin")
            self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        if self.hold and self.path == "/release-hold":
            self.released.set()
            self.send_response(204)
            self.end_headers()
            return
        super().do_GET()

    def copyfile(self, source, outputfile):
        held = self.hold and os.path.basename(self.translate_path(self.path)) == self.hold
        data = source.read()
        pieces = [data[i:i + 65536] for i in range(0, len(data), 65536)]
        try:
            for at, piece in enumerate(pieces):
                if held and at == len(pieces) // 2:
                    outputfile.flush()
                    self.released.wait()
                outputfile.write(piece)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page went (a reload, a closed tab) while its download came

    def send_head(self):
        path = self.translate_path(self.path)
        if (os.path.isfile(path) and "gzip" in self.headers.get("Accept-Encoding", "")
                and not path.endswith(".png")):
            stat = os.stat(path)
            key = (path, stat.st_mtime, stat.st_size)
            body = self.gz_cache.get(key)
            if body is None:
                with open(path, "rb") as f:
                    body = gzip.compress(f.read(), 6)
                self.gz_cache[key] = body
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            return _Body(body)
        return super().send_head()

    def log_message(self, fmt, *args):
        if os.environ.get("SERVE_LOG"):
            super().log_message(fmt, *args)


class _Body:
    def __init__(self, data):
        self.data = data

    def read(self, *_):
        data, self.data = self.data, b""
        return data

    def close(self):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("folder")
    parser.add_argument("port", nargs="?", type=int, default=8080)
    parser.add_argument("--no-isolation", action="store_true")
    parser.add_argument("--hold", metavar="FILE", help="hold this file's download halfway until /release-hold")
    args = parser.parse_args()
    Handler.isolation = not args.no_isolation
    Handler.hold = args.hold
    handler = functools.partial(Handler, directory=args.folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"serving {args.folder} at http://127.0.0.1:{server.server_address[1]}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
