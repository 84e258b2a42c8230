#pragma once

#include <openssl/evp.h>

#include <array>
#include <cstddef>
#include <cstdint>

// The key stream of a pack's entry table: AES-128 in counter mode with a
// 128-bit big-endian counter. One cipher serves the whole table, so record i
// uses key-stream blocks 16 * i to 16 * i + 15. Counter mode is its own
// inverse: the writer enciphers with the same call.
namespace fwpack {

class FwPackCipher {
 public:
  FwPackCipher(const std::array<uint8_t, 16>& key, const std::array<uint8_t, 16>& counter)
      : context_(EVP_CIPHER_CTX_new()) {
    ok_ =
        context_ && EVP_EncryptInit_ex(context_, EVP_aes_128_ctr(), nullptr, key.data(), counter.data()) == 1;
  }
  ~FwPackCipher() { EVP_CIPHER_CTX_free(context_); }
  FwPackCipher(const FwPackCipher&) = delete;
  FwPackCipher& operator=(const FwPackCipher&) = delete;

  // XORs the next n key-stream bytes into data, in place.
  bool apply(uint8_t* data, size_t n) {
    if (!ok_) return false;
    int written = 0;
    if (EVP_EncryptUpdate(context_, data, &written, data, static_cast<int>(n)) != 1 ||
        written != static_cast<int>(n))
      ok_ = false;
    return ok_;
  }

 private:
  EVP_CIPHER_CTX* context_;
  bool ok_ = false;
};

}  // namespace fwpack
