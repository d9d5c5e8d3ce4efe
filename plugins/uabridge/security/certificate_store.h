// The server's certificates in the program folder's "pki" folder: its application instance
// certificate ("own/certs/uabridge.der") with its private key ("own/private/uabridge.pem",
// readable by the server's user only), made on the first start; the client certificates it
// trusts ("trusted/certs", any file name), and the ones it refused ("rejected/certs"), kept
// so that an administrator trusts a client by moving its file into the trusted folder.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "plugins/uabridge/encoding/ua_types.h"
#include "plugins/uabridge/security/ua_crypto.h"

namespace nx::ua {

struct ServerIdentity {
  crypto::Certificate certificate;
  crypto::Key privateKey;
};

// The certificate and key of the folder, or new ones for `applicationUri` when there are
// none (or they no longer match the URI or each other, or the certificate has expired);
// nothing, with `error`, when neither can be had.
std::optional<ServerIdentity> LoadOrMakeIdentity(const std::string& pkiFolder, const std::string& applicationUri,
                                                 const std::string& hostName, std::string& error);

class TrustList {
 public:
  using Log = std::function<void(const std::string& text)>;
  TrustList(std::string pkiFolder, Log log);

  // Good for a trusted certificate within its validity and of a key length the policies
  // allow. An untrusted one is written to the rejected folder and refused with
  // BadSecurityChecksFailed (a client learns nothing of the trust list); a trusted one out of
  // its validity gives BadCertificateTimeInvalid.
  UaStatus Check(const crypto::Certificate& certificate);

  const std::string& TrustedFolder() const { return m_trusted; }
  const std::string& RejectedFolder() const { return m_rejected; }

 private:
  bool IsTrusted(const crypto::Bytes& thumbprint) const;

  std::string m_trusted;
  std::string m_rejected;
  Log m_log;
};

}  // namespace nx::ua
