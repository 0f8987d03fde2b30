#!/usr/bin/env python3
"""A network receipt printer for the tests: listens on a free loopback port
(as a receipt printer listens on port 9100) and keeps every job it receives
as DIR/job-N.bin. The port is written to PORT_FILE once it listens.

usage: receipt_printer.py DIR PORT_FILE
"""
import os
import socket
import sys


def main():
    out_dir, port_file = sys.argv[1], sys.argv[2]
    os.makedirs(out_dir, exist_ok=True)
    server = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind(("127.0.0.1", 0))
    server.listen(4)
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(server.getsockname()[1]))
    os.replace(tmp, port_file)
    n = 0
    while True:
        conn, _ = server.accept()
        data = bytearray()
        with conn:
            conn.settimeout(60)
            try:
                while True:
                    chunk = conn.recv(65536)
                    if not chunk:
                        break
                    data += chunk
            except OSError:
                pass
        if not data:
            continue  # a status probe, no job
        n += 1
        part = os.path.join(out_dir, ".job-%d.part" % n)
        with open(part, "wb") as f:
            f.write(data)
        os.replace(part, os.path.join(out_dir, "job-%d.bin" % n))


if __name__ == "__main__":
    main()
