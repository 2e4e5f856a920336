/*
 * Loads libcurl at run time and fills a CurlLibrary table with pointers to the functions the
 * program calls. Load opens the shared library and looks up each name. Curl runs Load once and
 * keeps the result for the rest of the run, so every call gets the same table or the same nullptr.
 */
#include "app/CurlLibrary.h"

#include <dlfcn.h>

#include <memory>

namespace zelko {

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
  // dlsym gives a void pointer, which is cast to the exact function type declared in CurlLibrary.
  function = reinterpret_cast<Function>(::dlsym(library, name));
  return function != nullptr;
}

std::unique_ptr<CurlLibrary> Load() {
  // Never closed: curl's global state lives as long as the program.
  void* library = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) return nullptr;
  auto curl = std::make_unique<CurlLibrary>();
  // The chain stops at the first name that is missing. The table is then dropped, so callers get
  // every function or nullptr, never a partly filled table.
  const bool complete = Resolve(library, "curl_easy_init", curl->easy_init) &&
                        Resolve(library, "curl_easy_cleanup", curl->easy_cleanup) &&
                        Resolve(library, "curl_easy_setopt", curl->easy_setopt) &&
                        Resolve(library, "curl_easy_getinfo", curl->easy_getinfo) &&
                        Resolve(library, "curl_multi_init", curl->multi_init) &&
                        Resolve(library, "curl_multi_cleanup", curl->multi_cleanup) &&
                        Resolve(library, "curl_multi_add_handle", curl->multi_add_handle) &&
                        Resolve(library, "curl_multi_remove_handle", curl->multi_remove_handle) &&
                        Resolve(library, "curl_multi_perform", curl->multi_perform) &&
                        Resolve(library, "curl_multi_poll", curl->multi_poll) &&
                        Resolve(library, "curl_multi_info_read", curl->multi_info_read) &&
                        Resolve(library, "curl_url", curl->url) &&
                        Resolve(library, "curl_url_cleanup", curl->url_cleanup) &&
                        Resolve(library, "curl_url_get", curl->url_get) &&
                        Resolve(library, "curl_url_set", curl->url_set) &&
                        Resolve(library, "curl_free", curl->free);
  return complete ? std::move(curl) : nullptr;
}

}  // namespace

const CurlLibrary* Curl() {
  // A function-local static is initialized on the first call only, and safely even when threads
  // race. A failed load is therefore not tried again.
  static const std::unique_ptr<CurlLibrary> curl = Load();
  return curl.get();
}

}  // namespace zelko
