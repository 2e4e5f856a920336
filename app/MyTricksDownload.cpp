// A download into a file with libcurl, keeping the window responsive while it runs.
#include <cctype>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "app/AtomicFile.h"
#include "app/CurlLibrary.h"
#include "app/MyTricks.h"
#include "library/FileCopy.h"

namespace zelko {

namespace {

constexpr curl_off_t kMaxBytes = 16 * 1024 * 1024;
constexpr long kConnectSeconds = 15;
constexpr long kTransferSeconds = 60;
// Below this many bytes per second for the whole period, the server is taken to be stuck.
constexpr long kLowSpeedBytes = 64;
constexpr long kLowSpeedSeconds = 20;
constexpr long kMaxRedirects = 5;
constexpr int kPollMilliseconds = 50;

struct EasyCleanup {
  void operator()(CURL* easy) const { Curl()->easy_cleanup(easy); }
};
struct MultiCleanup {
  void operator()(CURLM* multi) const { Curl()->multi_cleanup(multi); }
};
using EasyHandle = std::unique_ptr<CURL, EasyCleanup>;
using MultiHandle = std::unique_ptr<CURLM, MultiCleanup>;

// Keeps the easy handle attached to the multi handle for its own lifetime.
class Attachment {
 public:
  Attachment(CURLM* multi, CURL* easy) : multi_(multi), easy_(easy) {
    attached_ = Curl()->multi_add_handle(multi_, easy_) == CURLM_OK;
  }
  ~Attachment() {
    if (attached_) Curl()->multi_remove_handle(multi_, easy_);
  }
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;
  bool attached() const { return attached_; }

 private:
  CURLM* multi_;
  CURL* easy_;
  bool attached_;
};

// Where the received bytes go; a write error is kept to be thrown once curl has let go.
struct Sink {
  explicit Sink(StagedFile& target) : file(target) {}
  StagedFile& file;
  curl_off_t received = 0;
  bool too_large = false;
  std::exception_ptr error;
};

size_t Receive(char* data, size_t size, size_t count, void* user) {
  auto& sink = *static_cast<Sink*>(user);
  const size_t bytes = size * count;
  sink.received += static_cast<curl_off_t>(bytes);
  if (sink.received > kMaxBytes) {
    sink.too_large = true;
    return 0;  // makes curl end the transfer with a write error
  }
  try {
    sink.file.Write(std::string_view(data, bytes));
  } catch (...) {
    sink.error = std::current_exception();
    return 0;
  }
  return bytes;
}

bool Configure(const CurlLibrary& curl, CURL* easy, const std::string& url, Sink& sink) {
  const auto set = [&](CURLoption option, auto value) {
    return curl.easy_setopt(easy, option, value) == CURLE_OK;
  };
  // A download begun over https stays on https: a redirect must not drop the certificate check.
  std::string scheme = url.substr(0, url.find(':'));
  for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const bool secure = scheme == "https";
  return set(CURLOPT_URL, url.c_str()) && set(CURLOPT_PROTOCOLS_STR, "http,https") &&
         set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https") &&
         set(CURLOPT_FOLLOWLOCATION, 1L) && set(CURLOPT_MAXREDIRS, kMaxRedirects) &&
         set(CURLOPT_SSL_VERIFYPEER, 1L) && set(CURLOPT_SSL_VERIFYHOST, 2L) &&
         set(CURLOPT_CONNECTTIMEOUT, kConnectSeconds) && set(CURLOPT_TIMEOUT, kTransferSeconds) &&
         set(CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes) &&
         set(CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds) &&
         set(CURLOPT_MAXFILESIZE_LARGE, kMaxBytes) && set(CURLOPT_USERAGENT, "Zelko") &&
         set(CURLOPT_ACCEPT_ENCODING, "") && set(CURLOPT_NOSIGNAL, 1L) &&
         set(CURLOPT_WRITEFUNCTION, Receive) && set(CURLOPT_WRITEDATA, static_cast<void*>(&sink));
}

// Runs the transfer to its end, processing window messages between the network events.
// True when curl reports success.
bool Transfer(Platform& platform, const CurlLibrary& curl, CURL* easy) {
  const MultiHandle multi(curl.multi_init());
  if (!multi) return false;
  const Attachment attachment(multi.get(), easy);
  if (!attachment.attached()) return false;
  int running = 1;
  while (running > 0) {
    if (curl.multi_perform(multi.get(), &running) != CURLM_OK) return false;
    if (running > 0 &&
        curl.multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr) != CURLM_OK) {
      return false;
    }
    platform.ProcessMessages();
  }
  int queued = 0;
  while (const CURLMsg* message = curl.multi_info_read(multi.get(), &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
      return message->data.result == CURLE_OK;
    }
  }
  return false;
}

bool Succeeded(Platform& platform, const std::string& url, StagedFile& file) {
  const CurlLibrary* curl = Curl();
  if (curl == nullptr) return false;
  const EasyHandle easy(curl->easy_init());
  if (!easy) return false;
  Sink sink(file);
  if (!Configure(*curl, easy.get(), url, sink)) return false;
  const bool done = Transfer(platform, *curl, easy.get());
  if (sink.error) std::rethrow_exception(sink.error);
  long status = 0;
  curl->easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &status);
  return done && !sink.too_large && status >= 200 && status < 300;
}

}  // namespace

bool DownloadFile(Platform& platform, const std::string& url, const std::string& target) {
  {
    StagedFile file(target);
    if (Succeeded(platform, url, file)) {
      file.Commit();
      return true;
    }
  }
  // The caller judges the result by the file's size: a failed transfer leaves it empty.
  WriteFileAtomically(target, "");
  return true;
}

}  // namespace zelko
