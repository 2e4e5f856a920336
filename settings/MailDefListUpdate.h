#pragma once
// Refreshing the mail-definition list from the download server. The list decides which window
// Zelko types into and which keys it types, so it is only taken from a trusted place: over
// https with the certificate checked, or plain http from this very machine (a loopback
// address), and only when the answer really is a list for this program.

#include <string>

#include "mail/Maildefs.h"
#include "platform/Platform.h"

namespace zelko {

// The settings file's key (section "Zelko") naming the download server, and its default.
inline constexpr char kUpdateServerKey[] = "updateserver";
inline constexpr char kDefaultUpdateServer[] = "https://zelko.example.org";
// The list's path on the server, and the data folder's file the download goes into first.
inline constexpr char kMailDefsDownloadPath[] = "/updatedata/zelko.maildef.ini";
inline constexpr char kMailDefsDownloadFile[] = "temp.tmp";

// The download server named in the settings file; the default when the file, the key or its
// value is missing.
std::string ReadUpdateServer(const std::string& settings_path);

// The list's address on the server. A server written without a scheme is reached over https;
// a trailing '/' is dropped.
std::string MailDefListAddress(const std::string& server);

// True for an https address, and for an http address whose host is a loopback address
// (127.0.0.0/8, ::1 or "localhost"); false for anything else or what is not an address.
bool IsTrustedListAddress(const std::string& url);

enum class MailDefListUpdate {
  kInstalled,       // the answer is now the local list and `defs` holds it
  kNotAList,        // an answer that is not a usable list for this program
  kNoAnswer,        // no answer, or one of 10 bytes or less
  kAddressRefused,  // the address is neither https nor loopback http; nothing was fetched
  kFailed,          // a file of the data folder could not be written or replaced
};

// Downloads the list from the server into the data folder's temp.tmp and installs it as the
// local list when it is larger than 10 bytes, is marked valid for this program and names at
// least one mail program. The local file is replaced in one step, so it is always either the
// old list or the new one; the temporary file is gone afterwards. Only an installed list
// changes `defs` (reloaded from the new local file). Processes messages while downloading.
MailDefListUpdate RefreshMailDefList(Platform& platform, MailDefs& defs,
                                     const std::string& data_folder, const std::string& server);

}  // namespace zelko
