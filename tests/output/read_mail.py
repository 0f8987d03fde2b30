"""Prints a received mail's parts as JSON, decoded by Python's own e-mail
parser: headers, the plain-text body and the attachment (base64)."""
import base64
import email
import email.policy
import json
import sys

msg = email.message_from_bytes(open(sys.argv[1], "rb").read(), policy=email.policy.default)
out = {k: str(msg[k] or "") for k in ("Subject", "From", "To", "Date", "Message-ID")}
for part in msg.iter_attachments():
    out["attachment_name"] = part.get_filename()
    out["attachment"] = base64.b64encode(part.get_payload(decode=True)).decode()
out["body"] = msg.get_body(preferencelist=("plain",)).get_payload(decode=True).decode("utf-8")
json.dump(out, sys.stdout, ensure_ascii=False)
