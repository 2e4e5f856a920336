#pragma once
// libcurl, loaded the first time a download or an address check needs it. Linked into the
// program, it would load its TLS, Kerberos and LDAP libraries and run their set-up at every
// start, and keep them in memory for the whole run of a tray program that downloads a file
// once in a long while.

#include <curl/curl.h>

namespace zelko {

struct CurlLibrary {
  decltype(&curl_easy_init) easy_init;
  decltype(&curl_easy_cleanup) easy_cleanup;
  decltype(&curl_easy_setopt) easy_setopt;
  decltype(&curl_easy_getinfo) easy_getinfo;
  decltype(&curl_multi_init) multi_init;
  decltype(&curl_multi_cleanup) multi_cleanup;
  decltype(&curl_multi_add_handle) multi_add_handle;
  decltype(&curl_multi_remove_handle) multi_remove_handle;
  decltype(&curl_multi_perform) multi_perform;
  decltype(&curl_multi_poll) multi_poll;
  decltype(&curl_multi_info_read) multi_info_read;
  decltype(&curl_url) url;
  decltype(&curl_url_cleanup) url_cleanup;
  decltype(&curl_url_get) url_get;
  decltype(&curl_url_set) url_set;
  decltype(&curl_free) free;
};

// The library's functions, loaded on the first call and kept until the program ends; nullptr
// when libcurl cannot be loaded (then nothing can be downloaded).
const CurlLibrary* Curl();

}  // namespace zelko
