#!/usr/bin/env python3
"""Helpers of check-real-browsers.sh: the local sites, a small Marionette
client for Firefox, and the checks of what the sites received.

  serve LOG PORTFILE PHASE   sites on 127.0.0.1-3 and ::1 on one port; in
                             a phase "set..." every answer sets the site's cookies,
                             in any other phase none, so that every cookie
                             received then is one the browser kept
  firefox PORT URL...        visits the pages in a running Firefox (started
                             with --marionette) and quits it cleanly
  received LOG PHASE         the cookies each site received first in PHASE
"""

import json
import os
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

# What each site sets: (name, extra attributes). A Domain= cookie is stored
# with a leading dot and sent to the parent domain and all its subdomains.
COOKIES = {
    "127.0.0.1": [("ip1", "")],
    "127.0.0.2": [("ip2", "")],
    "127.0.0.3": [("ip3", "")],
    "localhost": [("lh", "")],
    "shop.test": [("shop", "")],
    "www.shop.test": [("www", ""), ("dom", "; Domain=shop.test")],
    "notshop.test": [("notshop", "")],
    "other.test": [("other", "")],
    "www.other.test": [("wother", ""), ("odom", "; Domain=other.test")],
}
ADDRESSES = ["127.0.0.1", "127.0.0.2", "127.0.0.3"]


def serve(log_path, port_file, phase):
    lock = threading.Lock()
    log = open(log_path, "a", encoding="utf-8")

    class Handler(BaseHTTPRequestHandler):
        def do_GET(self):
            host = (self.headers.get("Host") or "").rsplit(":", 1)[0].strip("[]")
            with lock:
                log.write(json.dumps({
                    "phase": phase, "host": host, "path": self.path,
                    "peer": self.client_address[0],
                    "cookie": self.headers.get("Cookie") or "",
                }) + "\n")
                log.flush()
            self.send_response(200)
            self.send_header("Content-Type", "text/html; charset=utf-8")
            if phase.startswith("set") and self.path == "/":
                for name, extra in COOKIES.get(host, []):
                    self.send_header(
                        "Set-Cookie",
                        f"{name}=old-{name}; Path=/; Max-Age=864000{extra}")
            try:
                self.end_headers()
                self.wfile.write(f"<html><body>{host} {phase}</body></html>".encode())
            except (BrokenPipeError, ConnectionResetError):
                pass  # a browser that moved on before the answer

        def log_message(self, *args):
            pass

    first = ThreadingHTTPServer((ADDRESSES[0], 0), Handler)
    port = first.server_address[1]
    servers = [first] + [ThreadingHTTPServer((a, port), Handler) for a in ADDRESSES[1:]]
    # "localhost" may resolve to ::1 first; without IPv6 the browsers fall
    # back to 127.0.0.1.
    try:
        class V6(ThreadingHTTPServer):
            address_family = socket.AF_INET6
        servers.append(V6(("::1", port), Handler))
    except OSError:
        pass
    for s in servers:
        threading.Thread(target=s.serve_forever, daemon=True).start()
    with open(port_file + ".part", "w") as f:
        f.write(str(port))
    os.rename(port_file + ".part", port_file)
    threading.Event().wait()


class Marionette:
    def __init__(self, port, wait=90):
        end = time.time() + wait
        while True:
            try:
                self.sock = socket.create_connection(("127.0.0.1", port), timeout=60)
                break
            except OSError:
                if time.time() > end:
                    raise
                time.sleep(0.5)
        self.buf = b""
        self.id = 0
        self.read()  # the greeting

    def read(self):
        while b":" not in self.buf:
            self.more()
        size, _, self.buf = self.buf.partition(b":")
        while len(self.buf) < int(size):
            self.more()
        body, self.buf = self.buf[:int(size)], self.buf[int(size):]
        return json.loads(body)

    def more(self):
        chunk = self.sock.recv(65536)
        if not chunk:
            raise ConnectionError("Marionette closed the connection")
        self.buf += chunk

    def call(self, name, params):
        self.id += 1
        data = json.dumps([0, self.id, name, params]).encode()
        self.sock.sendall(str(len(data)).encode() + b":" + data)
        while True:
            reply = self.read()
            if reply[0] == 1 and reply[1] == self.id:
                if reply[2]:
                    raise RuntimeError(f"{name}: {reply[2]}")
                return reply[3]


def firefox(port, urls):
    m = Marionette(int(port))
    m.call("WebDriver:NewSession", {"capabilities": {}})
    for url in urls:
        m.call("WebDriver:Navigate", {"url": url})
    # A clean quit writes the cookies out, as a user's would.
    m.call("Marionette:Quit", {"flags": ["eAttemptQuit"]})


def received(log_path, phase):
    seen = {}
    with open(log_path, encoding="utf-8") as f:
        for line in f:
            entry = json.loads(line)
            if entry["phase"] != phase or entry["path"] != "/" or entry["host"] in seen:
                continue
            pairs = [c.strip() for c in entry["cookie"].split(";") if c.strip()]
            seen[entry["host"]] = " ".join(sorted(pairs)) or "-"
    for host in COOKIES:
        print(f"{host} {seen.get(host, '(not visited)')}")


if __name__ == "__main__":
    cmd, args = sys.argv[1], sys.argv[2:]
    if cmd == "serve":
        serve(*args)
    elif cmd == "firefox":
        firefox(args[0], args[1:])
    elif cmd == "received":
        received(*args)
    else:
        sys.exit(f"unknown command {cmd}")
