"""A loopback SMTP server for tests that only takes mail after a login with
the given user name and password (no TLS). Prints its port, keeps every
message it receives as a file in the folder, and stops when stdin closes.
With CERT and KEY (PEM files) it offers STARTTLS with that certificate.
Usage: smtp_server.py FOLDER USER PASSWORD [CERT KEY]"""
import os
import socket
import ssl
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword

folder, user, password = sys.argv[1], sys.argv[2].encode(), sys.argv[3].encode()


def authenticator(server, session, envelope, mechanism, auth_data):
    ok = isinstance(auth_data, LoginPassword) and auth_data.login == user and auth_data.password == password
    return AuthResult(success=ok, handled=False)


class Keep:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Keep.count += 1
        name = os.path.join(folder, "mail%d.eml" % Keep.count)
        with open(name + ".tmp", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        with open(os.path.join(folder, "mail%d.rcpt" % Keep.count), "w") as f:
            f.write(envelope.mail_from + "\n" + "\n".join(envelope.rcpt_tos))
        os.rename(name + ".tmp", name)
        return "250 OK"


s = socket.socket()
s.bind(("127.0.0.1", 0))
port = s.getsockname()[1]
s.close()
tls = {}
if len(sys.argv) > 5:
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(sys.argv[4], sys.argv[5])
    tls = {"tls_context": context}
controller = Controller(Keep(), hostname="127.0.0.1", port=port, authenticator=authenticator,
                        auth_required=True, auth_require_tls=False, **tls)
controller.start()
print(port, flush=True)
sys.stdin.read()
controller.stop()
