#!/usr/bin/python3
"""A local FTP server for the upload tests, on 127.0.0.1 only.

ftpd.py ROOT PORTFILE MODE [CERT KEY [LIMIT [HOLD]]]
MODE: plain (no TLS offered), explicit (AUTH TLS required, data protected)
or implicit (TLS from the first byte). LIMIT: the bytes per second the
server takes in on a data connection (none when absent or 0), so that an
upload lasts long enough to be watched. HOLD: once an upload has brought that
many bytes, the server reads no more of it until the file PORTFILE.go exists,
so that a test sees the upload stand part-way for as long as it needs (none
when absent or 0). One user, u1, password s3cr$t, who may write in ROOT. The
port chosen by the system is written to PORTFILE once the server listens.
"""
import os
import socket
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import (DTPHandler, FTPHandler, ThrottledDTPHandler,
                                TLS_DTPHandler, TLS_FTPHandler)
from pyftpdlib.servers import FTPServer


class ReadableDTP(TLS_DTPHandler):
    # The data connection stays readable while its handshake runs.
    def readable(self):
        return self._ssl_accepting or super().readable()


class SmallWindow:
    # A small receive buffer: the system does not take in much more than the
    # server reads, so the sender's progress follows the limit.
    def __init__(self, sock, cmd_channel):
        sock.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 65536)
        super().__init__(sock, cmd_channel)


class Holding:
    # Past `hold` bytes the data connection is not read (the sender's buffers
    # fill and it waits) until the file `release` exists.
    hold = 0
    release = None

    # The loop calls this one (the data handler's reading under its
    # other name).
    def handle_read_event(self):
        if self.hold and self.tot_bytes_received >= self.hold and \
                not os.path.exists(self.release):
            self.del_channel()
            self._held = self.ioloop.call_later(0.05, self._resume,
                                                _errback=self.handle_error)
            return
        super().handle_read_event()

    def _resume(self):
        if os.path.exists(self.release):
            self.add_channel(events=self.ioloop.READ)
        else:
            self._held = self.ioloop.call_later(0.05, self._resume,
                                                _errback=self.handle_error)

    def close(self):
        held = getattr(self, "_held", None)
        if held is not None and not held.cancelled:
            held.cancel()
        super().close()


class SlowReadableDTP(Holding, SmallWindow, ReadableDTP, ThrottledDTPHandler):
    pass


class SlowDTP(Holding, SmallWindow, ThrottledDTPHandler):
    pass


class ImplicitFTP(TLS_FTPHandler):
    dtp_handler = ReadableDTP

    def handle(self):
        # The handshake comes before the banner.
        self._pbsz = True
        self._prot = True
        self.secure_connection(self.ssl_context)

    def handle_ssl_established(self):
        TLS_FTPHandler.handle(self)


def main():
    root, port_file, mode = sys.argv[1], sys.argv[2], sys.argv[3]
    authorizer = DummyAuthorizer()
    authorizer.add_user("u1", "s3cr$t", root, perm="elradfmw")
    limit = int(sys.argv[6]) if len(sys.argv) > 6 else 0
    SlowReadableDTP.read_limit = SlowDTP.read_limit = limit
    Holding.hold = int(sys.argv[7]) if len(sys.argv) > 7 else 0
    Holding.release = port_file + ".go"
    slow = limit or Holding.hold
    if mode == "plain":
        handler = FTPHandler
        handler.dtp_handler = SlowDTP if slow else DTPHandler
    else:
        handler = ImplicitFTP if mode == "implicit" else TLS_FTPHandler
        handler.dtp_handler = SlowReadableDTP if slow else ReadableDTP
        handler.certfile = sys.argv[4]
        handler.keyfile = sys.argv[5]
        handler.tls_control_required = True
        handler.tls_data_required = True
    handler.authorizer = authorizer
    handler.passive_ports = None
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    with open(port_file + ".tmp", "w") as f:
        f.write(str(port))
    os.rename(port_file + ".tmp", port_file)
    server.serve_forever()


if __name__ == "__main__":
    main()
