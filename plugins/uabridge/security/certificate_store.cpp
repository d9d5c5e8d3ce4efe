/*
 * Keeps the server's own certificate and key on disk and decides whether a client's certificate is
 * accepted. At start the stored pair is read and proved to belong together; when it fails a test,
 * a new self-signed pair is made, written and read back. The trust list is the content of a
 * folder: a client certificate is looked up there by thumbprint, and an unknown one is written to
 * a second folder. Files are written under a temporary name and renamed, so a reader does not meet
 * half a file.
 */
#include "plugins/uabridge/security/certificate_store.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "plugins/uabridge/channel/security_policy.h"

namespace nx::ua {
namespace {

namespace fs = std::filesystem;

// Files of the trust folders are certificates: anything larger is no certificate of ours.
constexpr std::uintmax_t kLargestCertificateFile = 65536;
// 7300 days, which is some five days short of twenty calendar years because leap days are not
// counted.
constexpr long kIdentityValidDays = 20 * 365;

bool ReadFile(const fs::path& path, crypto::Bytes& bytes) {
  std::error_code error;
  // The size is asked before anything is read, so a huge file costs no memory. A missing file ends
  // here too, through the error code.
  const std::uintmax_t size = fs::file_size(path, error);
  if (error || size > kLargestCertificateFile) return false;
  std::ifstream in(path, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return in.good() || in.eof();
}

// Writes a new file readable by the owner only (`privateFile`) or by all; replaces what was.
bool WriteFile(const fs::path& path, crypto::View bytes, bool privateFile) {
  // Next to the target and so on the same file system, which rename needs to replace the target in
  // one step.
  const fs::path temporary = path.string() + ".new";
  std::error_code error;
  fs::remove(temporary, error);
  // O_EXCL makes sure that the file is new and the mode applies to it: an existing file would keep
  // its old mode. The key is thus never readable by others, not even while it is being written.
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0644);
  if (fd < 0) return false;
  std::size_t written = 0;
  while (written < bytes.size()) {
    // write may take fewer bytes than offered, so the loop goes on from what was accepted.
    const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (n <= 0) break;
    written += static_cast<std::size_t>(n);
  }
  // Flushed before the rename: otherwise a power loss could leave the final name on a file with no
  // content.
  const bool ok = ::fsync(fd) == 0 && written == bytes.size();
  ::close(fd);
  if (ok) fs::rename(temporary, path, error);
  if (!ok || error) fs::remove(temporary, error);
  return ok && !error;
}

// Two digits for a byte, high half first: 0xA7 becomes "A7". Check names the rejected files with
// it.
std::string HexOf(const crypto::Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (std::uint8_t byte : bytes) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 15]);
  }
  return text;
}

bool MakeFolder(const fs::path& folder, bool privateFolder) {
  std::error_code error;
  fs::create_directories(folder, error);
  if (privateFolder) fs::permissions(folder, fs::perms::owner_all, fs::perm_options::replace, error);
  // create_directories returns false for a folder that was there already, so the answer comes from
  // looking at the result.
  return fs::is_directory(folder, error);
}

}  // namespace

std::optional<ServerIdentity> LoadOrMakeIdentity(const std::string& pkiFolder, const std::string& applicationUri,
                                                 const std::string& hostName, std::string& error) {
  const fs::path own = fs::path(pkiFolder) / "own";
  const fs::path certificatePath = own / "certs" / "uabridge.der";
  const fs::path keyPath = own / "private" / "uabridge.pem";
  crypto::Bytes der;
  crypto::Bytes pem;
  if (ReadFile(certificatePath, der) && ReadFile(keyPath, pem)) {
    std::optional<crypto::Certificate> certificate = crypto::Certificate::FromDer(der);
    crypto::Key key = crypto::Key::FromPem(pem);
    // The key must be the certificate's, and the certificate must name this application and
    // still be valid.
    if (certificate && !key.IsNull() && certificate->ApplicationUri() == applicationUri && certificate->IsTimeValid()) {
      // Proves that the key belongs to the certificate: a signature over random bytes made with
      // the private key must verify with the certificate's public key. Two files that each parse
      // may still come from different pairs.
      const crypto::Bytes probe = crypto::Random(32);
      const crypto::Bytes signature = key.Sign(crypto::Signature::RsaPkcs15Sha256, probe);
      if (certificate->PublicKey().Verify(crypto::Signature::RsaPkcs15Sha256, probe, signature))
        return ServerIdentity{std::move(*certificate), std::move(key)};
    }
  }
  if (!MakeFolder(own / "certs", false) || !MakeFolder(own / "private", true)) {
    error = "cannot make the folder " + own.string();
    return std::nullopt;
  }
  crypto::Key key;
  // Validity starts a day in the past, so that a peer whose clock runs a little behind does not
  // find the certificate not yet valid.
  if (!crypto::MakeSelfSigned("nexhost@" + hostName, applicationUri, hostName, -1, kIdentityValidDays, key, der)) {
    error = "cannot make the application instance certificate";
    return std::nullopt;
  }
  const std::string keyText = key.ToPem();
  // If the server stops between the two writes, the new key lies beside an old certificate or
  // none; the tests above then refuse the pair at the next start and another is made.
  if (!WriteFile(keyPath, crypto::View(reinterpret_cast<const std::uint8_t*>(keyText.data()), keyText.size()), true) ||
      !WriteFile(certificatePath, der, false)) {
    error = "cannot write the application instance certificate to " + own.string();
    return std::nullopt;
  }
  std::optional<crypto::Certificate> certificate = crypto::Certificate::FromDer(der);
  if (!certificate) {
    error = "the application instance certificate made does not read back";
    return std::nullopt;
  }
  return ServerIdentity{std::move(*certificate), std::move(key)};
}

TrustList::TrustList(std::string pkiFolder, Log log)
    : m_trusted((fs::path(pkiFolder) / "trusted" / "certs").string()),
      m_rejected((fs::path(pkiFolder) / "rejected" / "certs").string()),
      m_log(std::move(log)) {
  MakeFolder(m_trusted, false);
  MakeFolder(m_rejected, false);
}

// Reads the folder anew on each call, so a certificate moved in or out counts at the next check
// without a restart. File names play no part, and files that cannot be read or parsed are passed
// over. A folder that cannot be listed trusts nobody.
bool TrustList::IsTrusted(const crypto::Bytes& thumbprint) const {
  std::error_code error;
  for (fs::directory_iterator it(m_trusted, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    crypto::Bytes bytes;
    if (!ReadFile(it->path(), bytes)) continue;
    const std::optional<crypto::Certificate> trusted = crypto::Certificate::FromDer(bytes);
    if (trusted && trusted->Thumbprint() == thumbprint) return true;
  }
  return false;
}

// Trust is tested first, so the more telling answer about the validity period goes only to clients
// already trusted.
UaStatus TrustList::Check(const crypto::Certificate& certificate) {
  const std::string name = HexOf(certificate.Thumbprint());
  if (!IsTrusted(certificate.Thumbprint())) {
    const fs::path rejected = fs::path(m_rejected) / (name + ".der");
    std::error_code error;
    // The name is the thumbprint, so a client that keeps trying leaves one file and not one for
    // each attempt.
    if (!fs::exists(rejected, error)) WriteFile(rejected, certificate.Der(), false);
    if (m_log) m_log("the client certificate " + name + " is not trusted; it is kept in " + m_rejected);
    return status::kBadSecurityChecksFailed;
  }
  if (!certificate.IsTimeValid()) {
    if (m_log) m_log("the client certificate " + name + " is out of its validity");
    return status::kBadCertificateTimeInvalid;
  }
  // In bytes and not bits: a 2048-bit key gives 256.
  const std::size_t keyBytes = certificate.PublicKey().Size();
  if (keyBytes < kMinAsymmetricKeyBytes || keyBytes > kMaxAsymmetricKeyBytes) {
    if (m_log) m_log("the client certificate " + name + " has a key length no policy allows");
    return status::kBadSecurityChecksFailed;
  }
  return status::kGood;
}

}  // namespace nx::ua
