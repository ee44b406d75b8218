#!/usr/bin/python3
"""A local FTP server for the upload tests, on 127.0.0.1 only.

ftpd.py ROOT PORTFILE MODE [CERT KEY]
MODE: plain (no TLS offered), explicit (AUTH TLS required, data protected)
or implicit (TLS from the first byte). One user, u1, password s3cr$t, who may
write in ROOT. The port chosen by the system is written to PORTFILE once the
server listens.
"""
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, TLS_FTPHandler, TLS_DTPHandler
from pyftpdlib.servers import FTPServer


class ReadableDTP(TLS_DTPHandler):
    # The data connection stays readable while its handshake runs.
    def readable(self):
        return self._ssl_accepting or super().readable()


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
    if mode == "plain":
        handler = FTPHandler
    else:
        handler = ImplicitFTP if mode == "implicit" else TLS_FTPHandler
        handler.dtp_handler = ReadableDTP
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
