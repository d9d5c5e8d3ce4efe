// What the server reads of secured input. The first byte chooses: a certificate as the trust
// folders and the channels' security headers hold it; a symmetric chunk signed and encrypted
// here with the channel's keys (so that the decrypted text, its padding and its lengths are
// what the rest of the input says); the same for an OpenSecureChannel chunk encrypted for the
// server's key; or the byte stream of a connection that offers every policy.
#include <openssl/err.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "plugins/uabridge/channel/security_policy.h"
#include "plugins/uabridge/channel/ua_connection.h"
#include "plugins/uabridge/server/ua_services.h"
#include "plugins/uabridge/tests/fuzz/ua_fuzz_config.h"

namespace {

using nx::ua::MessageSecurityMode;

struct Keys {
  nx::ua::ServerIdentity server;
  nx::ua::crypto::Key client;
  nx::ua::SymmetricKeys symmetric;
};

const Keys& TheKeys() {
  static const Keys keys = [] {
    Keys made;
    nx::ua::crypto::Bytes der;
    nx::ua::crypto::MakeSelfSigned("fuzz", "urn:fuzz", "localhost", -1, 10, made.server.privateKey, der);
    made.server.certificate = *nx::ua::crypto::Certificate::FromDer(der);
    nx::ua::crypto::MakeSelfSigned("client", "urn:client", "localhost", -1, 10, made.client, der);
    const std::vector<std::uint8_t> nonce(32, 7);
    made.symmetric = nx::ua::DeriveKeys(*nx::ua::PolicyNamed("Basic256Sha256"), nonce, nonce);
    return made;
  }();
  return keys;
}

std::vector<std::uint8_t> Chunk(const char* type, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> out(type, type + 4);
  out.insert(out.end(), 4, 0);
  out.insert(out.end(), {1, 0, 0, 0, 1, 0, 0, 0});
  out.insert(out.end(), data, data + size);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::uint8_t choice = data[0] % 4;
  ++data;
  --size;
  const Keys& keys = TheKeys();
  const nx::ua::SecurityPolicyInfo& policy = *nx::ua::PolicyNamed("Basic256Sha256");
  std::vector<std::uint8_t> plain;
  if (choice == 0) {
    if (const auto certificate = nx::ua::crypto::Certificate::FromDer({data, size})) {
      (void)certificate->ApplicationUri();
      (void)certificate->IsTimeValid();
    }
  } else if (choice == 1) {
    // The text is cut to whole blocks with the signature, signed and encrypted as it stands.
    const std::size_t text = size - (size + nx::ua::kSymmetricSignatureSize) % nx::ua::kCipherBlockSize;
    if (text > size) return 0;
    std::vector<std::uint8_t> chunk = Chunk("MSGF", data, text);
    const auto signature = nx::ua::crypto::HmacSha256(keys.symmetric.signing, chunk);
    chunk.insert(chunk.end(), signature.begin(), signature.end());
    const std::size_t size32 = chunk.size();
    for (std::size_t i = 0; i < 4; ++i) chunk[4 + i] = static_cast<std::uint8_t>(size32 >> (8 * i));
    nx::ua::crypto::AesCbc(true, keys.symmetric.encrypting, keys.symmetric.iv, std::span(chunk).subspan(16));
    nx::ua::OpenSymmetric(MessageSecurityMode::SignAndEncrypt, keys.symmetric, chunk, 16, plain);
    nx::ua::OpenSymmetric(MessageSecurityMode::Sign, keys.symmetric, chunk, 16, plain);
  } else if (choice == 2) {
    // Signed by the client's key over the headers and the text, encrypted for the server's.
    std::vector<std::uint8_t> chunk = Chunk("OPNF", nullptr, 0);
    std::vector<std::uint8_t> text(data, data + std::min<std::size_t>(size, 2048));
    std::vector<std::uint8_t> signedBytes = chunk;
    signedBytes.insert(signedBytes.end(), text.begin(), text.end());
    const auto signature = keys.client.Sign(policy.signature, signedBytes);
    text.insert(text.end(), signature.begin(), signature.end());
    std::vector<std::uint8_t> cipher;
    if (!keys.server.certificate.PublicKey().Encrypt(policy.encryption, text, cipher)) return 0;
    chunk.insert(chunk.end(), cipher.begin(), cipher.end());
    nx::ua::OpenAsymmetric(policy, keys.server.privateKey, keys.client, chunk, 16, plain);
  } else {
    nx::ua::ServerConfig config = nx::ua::fuzz::SmallLimits();
    nx::ua::SecurityContext context;
    context.identity = &keys.server;
    for (const char* name : {"Basic256Sha256", "Aes128_Sha256_RsaOaep", "Aes256_Sha256_RsaPss"}) {
      for (MessageSecurityMode mode : {MessageSecurityMode::Sign, MessageSecurityMode::SignAndEncrypt})
        context.offered.push_back({std::string(nx::ua::PolicyNamed(name)->uri), mode});
    }
    config.endpoints.push_back({"opc.tcp://localhost:4840", context.offered});
    nx::ua::fuzz::FuzzClock clock;
    nx::ua::UaServices services(config, clock, {}, [] { return 0u; });
    services.SetSecurity(&keys.server, nullptr, {});
    nx::ua::UaConnection connection(1, config.connection, services, clock, &context);
    connection.Receive({data, size});
  }
  // What a refused input left in the thread's OpenSSL error queue goes with the input: the queue
  // keeps it until a later error takes its place, which the fuzzer takes for a leak to look for
  // after every such input.
  ERR_clear_error();
  return 0;
}
