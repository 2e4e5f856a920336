/*
 * Builds the list's address from the server name, checks it with curl's own URL parser, downloads
 * it into a temporary file in the data folder, and judges that file by its size and by loading it
 * as MailDefs. Only a file judged kInstalled is renamed over the local list and reloaded into
 * `defs`. Any exception from the download, the judgement, the rename or the reload ends as
 * kFailed. The temporary file is removed whatever the outcome.
 */
#include "settings/MailDefListUpdate.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "app/CurlLibrary.h"
#include "app/MyTricks.h"
#include "settings/IniFile.h"

namespace zelko {

namespace {

constexpr char kSettingsSection[] = "Zelko";
// An answer of this size or less cannot be a list (an empty body, a bare error word).
constexpr std::uintmax_t kSmallestList = 10;

// These deleters call Curl() without checking it, so they are only reached after
// IsTrustedListAddress has seen a non-null library.
struct UrlCleanup {
  void operator()(CURLU* url) const { Curl()->url_cleanup(url); }
};
struct PartCleanup {
  void operator()(char* part) const { Curl()->free(part); }
};

// One part of the address as curl understands it, the parser the download itself uses.
std::optional<std::string> UrlPart(CURLU* url, CURLUPart which) {
  char* raw = nullptr;
  // When the call fails, raw is left unowned and nothing is freed.
  if (Curl()->url_get(url, which, &raw, 0) != CURLUE_OK) return std::nullopt;
  const std::unique_ptr<char, PartCleanup> part(raw);
  return std::string(part.get());
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool IsLoopbackHost(const std::string& host) {
  if (Lower(host) == "localhost") return true;
  in_addr v4{};
  if (::inet_pton(AF_INET, host.c_str(), &v4) == 1) {
    return (ntohl(v4.s_addr) >> 24) == 127;
  }
  // curl hands IPv6 hosts back in brackets.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    in6_addr v6{};
    const std::string inner = host.substr(1, host.size() - 2);
    return ::inet_pton(AF_INET6, inner.c_str(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
  }
  return false;
}

void RemoveQuietly(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

// Whether the downloaded file may become the local list.
MailDefListUpdate Judge(const std::string& download) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(download, error);
  // A missing download and a body of 10 bytes or less both give kNoAnswer, while an 11-byte body
  // goes on to be parsed.
  if (error || size <= kSmallestList) return MailDefListUpdate::kNoAnswer;
  // The candidate is a separate MailDefs, so `defs` stays untouched unless the list is installed.
  MailDefs candidate;
  candidate.LoadMailDefs(download);
  // A list without a single entry would leave nothing to choose.
  if (!candidate.MailDefsValid || candidate.MailDefList.empty()) {
    return MailDefListUpdate::kNotAList;
  }
  return MailDefListUpdate::kInstalled;
}

}  // namespace

std::string ReadUpdateServer(const std::string& settings_path) {
  const std::string server =
      IniFile::Load(settings_path).ReadString(kSettingsSection, kUpdateServerKey, "");
  // An empty value counts as missing, just as an absent key does.
  return server.empty() ? kDefaultUpdateServer : server;
}

std::string MailDefListAddress(const std::string& server) {
  std::string address = server.find("://") == std::string::npos ? "https://" + server : server;
  while (!address.empty() && address.back() == '/') address.pop_back();
  return address + kMailDefsDownloadPath;
}

bool IsTrustedListAddress(const std::string& url) {
  const CurlLibrary* curl = Curl();
  if (curl == nullptr) return false;
  const std::unique_ptr<CURLU, UrlCleanup> parsed(curl->url());
  if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return false;
  }
  const std::optional<std::string> scheme = UrlPart(parsed.get(), CURLUPART_SCHEME);
  const std::optional<std::string> host = UrlPart(parsed.get(), CURLUPART_HOST);
  if (!scheme || !host) return false;
  const std::string lower_scheme = Lower(*scheme);
  return lower_scheme == "https" || (lower_scheme == "http" && IsLoopbackHost(*host));
}

MailDefListUpdate RefreshMailDefList(Platform& platform, MailDefs& defs,
                                     const std::string& data_folder, const std::string& server) {
  const std::string address = MailDefListAddress(server);
  if (!IsTrustedListAddress(address)) return MailDefListUpdate::kAddressRefused;
  // data_folder is joined as it is, so it must end in a path separator for both files to land
  // inside it.
  const std::string download = data_folder + kMailDefsDownloadFile;
  const std::string local = data_folder + kMailDefsFileName;
  MailDefListUpdate result = MailDefListUpdate::kFailed;
  try {
    DownloadFile(platform, address, download);
    result = Judge(download);
    if (result == MailDefListUpdate::kInstalled) {
      // A rename within the folder replaces the old list in one step.
      std::filesystem::rename(download, local);
      defs.LoadMailDefs(local);
    }
  } catch (const std::exception&) {
    result = MailDefListUpdate::kFailed;
  }
  // After a successful rename the temporary file no longer exists, and this removal does nothing.
  RemoveQuietly(download);
  return result;
}

}  // namespace zelko
