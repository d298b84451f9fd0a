/*
 * Opens libcrypto at run time and fills a LibCrypto with the address of each function in the
 * header's list. The outcome, a complete table or an error text, is made once and shared by Get
 * and Unavailable, so a failed opening is not tried again.
 */
#include "platform/crypto/LibCrypto.h"

#include <dlfcn.h>
#include <openssl/opensslv.h>

#include <optional>

namespace engine {
namespace {

// Two steps are needed: # does not expand its argument, so a single macro would give the text
// "OPENSSL_SHLIB_VERSION" instead of its value.
#define LANESONG_TEXT_OF(x) #x
#define LANESONG_TEXT(x) LANESONG_TEXT_OF(x)
// The library of the major version the headers are of, as the linker would have recorded it.
constexpr const char* kLibraryName = "libcrypto.so." LANESONG_TEXT(OPENSSL_SHLIB_VERSION);

struct Opened {
  std::optional<LibCrypto> library;
  std::string error;  // when there is none
};

Opened Open() {
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps the
  // library's names from serving libraries loaded afterwards.
  void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = ::dlerror();
    return {std::nullopt, std::string("cannot open ") + kLibraryName + (why ? std::string(": ") + why : "")};
  }
  LibCrypto crypto;
// Expanded once for each listed function; the first one not found ends Open with its name in the
// error, so no half-filled table gets out.
#define LANESONG_LIBCRYPTO_FIND(name)                                            \
  crypto.name = reinterpret_cast<decltype(crypto.name)>(::dlsym(handle, #name)); \
  if (!crypto.name) return {std::nullopt, std::string(kLibraryName) + " has no " #name};
  LANESONG_LIBCRYPTO_FUNCTIONS(LANESONG_LIBCRYPTO_FIND)
#undef LANESONG_LIBCRYPTO_FIND
  return {crypto, {}};
}

const Opened& Shared() {
  // A local static is initialised once even when several threads arrive together.
  static const Opened opened = Open();
  return opened;
}

}  // namespace

const LibCrypto* LibCrypto::Get() {
  const Opened& opened = Shared();
  return opened.library ? &*opened.library : nullptr;
}

CryptoResult LibCrypto::Unavailable() {
  return CryptoResult::Failure(Shared().error);
}

}  // namespace engine
