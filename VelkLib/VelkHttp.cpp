#include "VelkLib/VelkHttp.h"

#include "VelkLib/VelkError.h"
#include "platform/Library.h"

#include <cerrno>
#include <cstring>
#include <curl/curl.h>
#include <algorithm>
#include <chrono>
#include <filesystem>

#include "platform/TerminalText.h"

namespace {

// Only an address starting with these eight characters is read as a local file.
const char kFileScheme[] = "file:///";

// Value of one hex digit in either case, -1 for anything else, so a malformed escape is left as
// text.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The body as it arrives, refusing more than the cap.
struct Receiver {
    std::string* body;
    size_t cap;
    // Set when a chunk did not fit; fetch turns it into a read error instead of failing the
    // request.
    bool overflowed = false;
};

size_t receive(char* data, size_t size, size_t count, void* context) {
    auto* receiver = static_cast<Receiver*>(context);
    const size_t length = size * count;
    // cap - min(cap, size) is the room left and cannot wrap below zero: with cap 100 and 90 bytes
    // held, a chunk of 20 finds room 10 and is refused whole, so the body never exceeds the cap.
    if (length > receiver->cap - std::min(receiver->cap, receiver->body->size())) {
        receiver->overflowed = true;
        return 0;  // makes libcurl stop with a write error
    }
    receiver->body->append(data, length);
    return length;
}

// The header lines of every answer of a transfer (status lines, headers,
// the trailers after a chunked body), refusing more than the cap: libcurl
// keeps every one of them, and a server that never ends its trailers
// would otherwise grow the program without bound.
struct HeaderCounter {
    // Counted over every answer of the transfer; fetch never resets it, so redirects share one
    // budget.
    size_t bytes = 0;
    size_t cap;
    bool overflowed = false;
};

size_t countHeader(char*, size_t size, size_t count, void* context) {
    auto* counter = static_cast<HeaderCounter*>(context);
    const size_t length = size * count;
    if (length > counter->cap - std::min(counter->cap, counter->bytes)) {
        counter->overflowed = true;
        return 0;  // makes libcurl stop with a write error
    }
    counter->bytes += length;
    return length;
}

// Non-zero stops the transfer.
int progress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // Only a given flag that is set aborts; as the flag is atomic, another thread can set it to
    // stop a transfer in progress.
    const auto* cancel = static_cast<const std::atomic<bool>*>(context);
    return cancel != nullptr && cancel->load() ? 1 : 0;
}

// libcurl, loaded when the first request is made: most runs make none, and
// a program linked with it would load some thirty libraries at every start.
struct Curl {
    // Filled by bind; the pointers stay null when loading fails, so callers check failure before
    // using them.
    CURLcode (*globalInit)(long) = nullptr;
    CURL* (*easyInit)() = nullptr;
    CURLcode (*easySetopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easyPerform)(CURL*) = nullptr;
    CURLcode (*easyGetinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easyStrerror)(CURLcode) = nullptr;
    void (*easyCleanup)(CURL*) = nullptr;
    curl_slist* (*slistAppend)(curl_slist*, const char*) = nullptr;
    void (*slistFreeAll)(curl_slist*) = nullptr;
    CURLU* (*urlNew)() = nullptr;
    CURLUcode (*urlSet)(CURLU*, CURLUPart, const char*, unsigned int) = nullptr;
    CURLUcode (*urlGet)(const CURLU*, CURLUPart, char**, unsigned int) = nullptr;
    void (*urlCleanup)(CURLU*) = nullptr;
    void (*free)(void*) = nullptr;
    std::string failure;  // why it is not there; "" once loaded
};

// True when the library has the function.
template <typename Function>
bool bind(platform::LibraryHandle library, const char* name, Function& function,
          std::string& failure) {
    function = reinterpret_cast<Function>(platform::librarySymbol(library, name, &failure));
    return function != nullptr;
}

// Loaded and set up once (its set-up is not safe on two threads at once);
// the library stays to the end of the process.
const Curl& curl() {
    // A function-local static is initialised once even when several threads call curl() together,
    // which keeps globalInit to a single call.
    static const Curl loaded = [] {
        Curl api;
        // Debian's two builds of the same library, under their two names.
        platform::LibraryHandle library = platform::openLibrary("libcurl.so.4", &api.failure);
        // The second name is tried without a failure string, so the reason kept is the one from
        // the first attempt.
        if (library == nullptr) library = platform::openLibrary("libcurl-gnutls.so.4", nullptr);
        if (library == nullptr) return api;
        // Using &= rather than && makes every bind run, even after one has failed.
        bool all = bind(library, "curl_global_init", api.globalInit, api.failure);
        all &= bind(library, "curl_easy_init", api.easyInit, api.failure);
        all &= bind(library, "curl_easy_setopt", api.easySetopt, api.failure);
        all &= bind(library, "curl_easy_perform", api.easyPerform, api.failure);
        all &= bind(library, "curl_easy_getinfo", api.easyGetinfo, api.failure);
        all &= bind(library, "curl_easy_strerror", api.easyStrerror, api.failure);
        all &= bind(library, "curl_easy_cleanup", api.easyCleanup, api.failure);
        all &= bind(library, "curl_slist_append", api.slistAppend, api.failure);
        all &= bind(library, "curl_slist_free_all", api.slistFreeAll, api.failure);
        all &= bind(library, "curl_url", api.urlNew, api.failure);
        all &= bind(library, "curl_url_set", api.urlSet, api.failure);
        all &= bind(library, "curl_url_get", api.urlGet, api.failure);
        all &= bind(library, "curl_url_cleanup", api.urlCleanup, api.failure);
        all &= bind(library, "curl_free", api.free, api.failure);
        if (!all) return api;
        // Only a complete set of functions clears failure; fetch takes an empty failure to mean
        // every pointer is set.
        api.failure.clear();
        api.globalInit(CURL_GLOBAL_DEFAULT);
        return api;
    }();
    return loaded;
}

struct HeaderList {
    curl_slist* list = nullptr;
    ~HeaderList() { curl().slistFreeAll(list); }
    void add(const char* header) {
        // slistAppend returns null when it cannot grow the list; the old list is kept so the
        // headers already added are still freed.
        if (curl_slist* grown = curl().slistAppend(list, header)) list = grown;
    }
};

// The host an absolute address names, lower-cased, as libcurl reads it; ""
// when it names none.
std::string hostOf(const std::string& address) {
    const Curl& api = curl();
    CURLU* parsed = api.urlNew();
    if (parsed == nullptr) return "";
    std::string host;
    char* part = nullptr;
    if (api.urlSet(parsed, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK &&
        api.urlGet(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK && part != nullptr) {
        host = part;
        // The part string belongs to libcurl and goes back through its own free function.
        api.free(part);
    }
    api.urlCleanup(parsed);
    // Only ASCII letters are lowered, so the comparison in fetch does not depend on the locale.
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return host;
}

// A text that libcurl owns, copied ("" for none).
std::string infoText(CURL* handle, CURLINFO info) {
    const char* text = nullptr;
    // The pointer stays libcurl's, so the text is copied before the handle can be cleaned up.
    if (curl().easyGetinfo(handle, info, &text) != CURLE_OK || text == nullptr) return "";
    return text;
}

}  // namespace

VelkHttp::VelkHttp(const std::string& agentName, const std::string& url, bool useCache)
    : VelkHttp(agentName, url, useCache, Limits()) {}

VelkHttp::VelkHttp(const std::string& agentName, const std::string& url_, bool useCache,
                   const Limits& limits)
    : url(url_) {
    if (url.compare(0, sizeof kFileScheme - 1, kFileScheme) == 0) {
        const std::string path = fileUrlToPath(url);
        std::error_code ignored;
        // A %00 escape would put a zero byte in the name, which the system call would read as its
        // end, so such a path is refused.
        bool readable = path.find('\0') == std::string::npos &&
                        std::filesystem::is_regular_file(path, ignored);
        if (readable) {
            localFile = std::make_unique<std::ifstream>(path, std::ios::in | std::ios::binary);
            readable = localFile->is_open();
        }
        if (!readable) {
            // A stream that failed to open is dropped, so readAll never reads from it.
            localFile.reset();
            throw VelkError("Could not open " + terminalText(url), "could not read file " + path,
                            "VelkHttp.cpp", 117);
        }
        return;
    }
    if (isOffline(true)) {
        throw VelkError("Could not open an Internet connection, user is working off line.", -1,
                        "VelkHttp.cpp", 124);
    }
    fetch(agentName, useCache, limits);
}

void VelkHttp::fetch(const std::string& agentName, bool useCache, const Limits& limits) {
    const Curl& api = curl();
    if (!api.failure.empty()) {
        throw VelkError("Could not open an Internet connection.", "libcurl: " + api.failure,
                        "VelkHttp.cpp", 129);
    }
    CURL* handle = api.easyInit();
    if (handle == nullptr) {
        throw VelkError("Could not open an Internet connection.", ENOMEM, "VelkHttp.cpp", 129);
    }
    // Stored before any option is set, so every later exit can release it through closeHandles.
    internetHandle = handle;

    HeaderList headers;
    if (!useCache) {
        headers.add("Cache-Control: no-cache");
        headers.add("Pragma: no-cache");
    }
    // The error buffer, receiver and header counter are locals the handle points to; each exit
    // from fetch after this calls closeHandles first, so libcurl never writes into them once they
    // are gone.
    char errorBuffer[CURL_ERROR_SIZE] = "";
    Receiver receiver{&body, limits.maxBodySize};
    HeaderCounter headerBytes{0, limits.maxHeaderSize};
    api.easySetopt(handle, CURLOPT_USERAGENT, agentName.c_str());
    // Only http and https are allowed, for the first address and for every redirect target.
    api.easySetopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed here, not by libcurl, so that each one is
    // looked at before it is taken.
    api.easySetopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
    if (limits.cancel != nullptr) {
        api.easySetopt(handle, CURLOPT_XFERINFOFUNCTION, progress);
        api.easySetopt(handle, CURLOPT_XFERINFODATA, limits.cancel);
        // libcurl calls the progress function only with NOPROGRESS off, so cancel needs this.
        api.easySetopt(handle, CURLOPT_NOPROGRESS, 0L);
    }
    api.easySetopt(handle, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals, safe in threads
    api.easySetopt(handle, CURLOPT_HTTPHEADER, headers.list);
    api.easySetopt(handle, CURLOPT_WRITEFUNCTION, receive);
    api.easySetopt(handle, CURLOPT_WRITEDATA, &receiver);
    api.easySetopt(handle, CURLOPT_HEADERFUNCTION, countHeader);
    api.easySetopt(handle, CURLOPT_HEADERDATA, &headerBytes);
    api.easySetopt(handle, CURLOPT_ERRORBUFFER, errorBuffer);

    // One time budget for the whole transfer, redirects included.
    using Clock = std::chrono::steady_clock;
    // With totalTimeoutMilliseconds 10000 and a first answer after 4000 ms, the second request
    // gets 6000 ms, its connect time-out the smaller of connectTimeoutMilliseconds and that.
    const Clock::time_point deadline =
        Clock::now() + std::chrono::milliseconds(limits.totalTimeoutMilliseconds);
    std::string address = url;
    std::string firstHost;
    CURLcode result = CURLE_OK;
    long status = 0;
    bool statusRead = false;
    for (long redirects = 0;; ++redirects) {
        const long remaining = static_cast<long>(
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
        // Checked before each request, so a chain of redirects cannot outlast the budget.
        if (remaining <= 0) {
            closeHandles();
            throw VelkError("Could not open URL " + terminalText(url) + " (" +
                                api.easyStrerror(CURLE_OPERATION_TIMEDOUT) + ")",
                            "the redirects took longer than " +
                                std::to_string(limits.totalTimeoutMilliseconds) + " ms",
                            "VelkHttp.cpp", 137);
        }
        // A redirect's body is dropped so only the final answer's body stays; the overflow flag is
        // reset with it.
        body.clear();
        receiver.overflowed = false;
        // Emptied so a message from an earlier round is not taken for this one's.
        errorBuffer[0] = '\0';
        api.easySetopt(handle, CURLOPT_URL, address.c_str());
        api.easySetopt(handle, CURLOPT_TIMEOUT_MS, remaining);
        api.easySetopt(handle, CURLOPT_CONNECTTIMEOUT_MS,
                       std::min(limits.connectTimeoutMilliseconds, remaining));
        result = api.easyPerform(handle);
        status = 0;
        statusRead = api.easyGetinfo(handle, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK;
        // Too many header bytes end the request at once, unlike an oversized body.
        if (headerBytes.overflowed) {
            closeHandles();
            throw VelkError("Could not get URL " + terminalText(url) + " (its header lines are longer than " +
                                std::to_string(limits.maxHeaderSize) + " bytes)",
                            "headers and trailers of " + terminalText(address) + " exceed the bound",
                            "VelkHttp.cpp", 158);
        }
        const bool redirecting = statusRead && status >= 300 && status <= 399;
        const std::string target = result == CURLE_OK && redirecting
                                       ? infoText(handle, CURLINFO_REDIRECT_URL)
                                       : std::string();
        if (target.empty()) break;  // a final answer (a 3xx without a place to go is one)
        // Taken once, at the first redirect, so every later hop is compared with the starting host
        // rather than the previous one.
        if (firstHost.empty()) firstHost = hostOf(infoText(handle, CURLINFO_EFFECTIVE_URL));
        const std::string targetHost = hostOf(target);
        // A target whose host cannot be parsed is refused like a foreign one.
        if (targetHost.empty() || targetHost != firstHost) {
            // Where the answer was to come from is where it comes from: a
            // version file that another host serves is not taken silently.
            closeHandles();
            throw VelkError("Could not open URL " + terminalText(url) + " (it redirects to another host, " +
                                terminalText(targetHost.empty() ? target : targetHost) + ")",
                            "the redirect to " + terminalText(target) + " was not followed",
                            "VelkHttp.cpp", 137);
        }
        // redirects counts those already taken: with maxRedirects 5, five are followed and the
        // sixth is refused here.
        if (redirects == maxRedirects) {
            closeHandles();
            throw VelkError("Could not open URL " + terminalText(url) + " (" +
                                api.easyStrerror(CURLE_TOO_MANY_REDIRECTS) + ")",
                            "more than " + std::to_string(maxRedirects) + " redirects",
                            "VelkHttp.cpp", 137);
        }
        address = target;
    }
    closeHandles();

    const std::string reason = api.easyStrerror(result);
    // libcurl's own message from the error buffer when it wrote one, else the generic reason.
    const std::string detail = errorBuffer[0] != '\0' ? errorBuffer : reason;
    const bool redirecting = status >= 300 && status <= 399;
    // A failure with no usable status, or one that stopped on a redirect, means no final answer
    // arrived.
    if (result != CURLE_OK && (!statusRead || status == 0 || redirecting)) {
        // No final answer: the address could not be opened.
        throw VelkError("Could not open URL " + terminalText(url) + " (" + reason + ")", detail, "VelkHttp.cpp",
                        137);
    }
    if (!statusRead || status <= 0) {
        throw VelkError("Could not get URL " + terminalText(url), "status could not be read", "VelkHttp.cpp",
                        158);
    }
    // Statuses from 400 up fail at once; up to 399 the body is kept.
    if (status > 399) {
        throw VelkError("Could not get URL " + terminalText(url), "status was " + std::to_string(status),
                        "VelkHttp.cpp", 158);
    }
    // These failures are kept in readError rather than thrown, and readAll reports them.
    if (receiver.overflowed) {
        readError = "the body is larger than " + std::to_string(limits.maxBodySize) + " bytes";
    } else if (result != CURLE_OK) {
        readError = detail;
    }
}

VelkHttp::~VelkHttp() {
    // The local stream goes before the handle; each step does nothing for a part that was never
    // opened.
    localFile.reset();
    closeHandles();
}

void VelkHttp::closeHandles() {
    if (internetHandle != nullptr) {
        curl().easyCleanup(static_cast<CURL*>(internetHandle));
        // Nulled so a second call, as from the destructor after fetch, does nothing.
        internetHandle = nullptr;
    }
}

std::string VelkHttp::readAll() {
    if (localFile) {
        std::string text;
        char block[2048];
        // A failed read ends the loop and is reported; it never spins.
        while (localFile->read(block, sizeof block) || localFile->gcount() > 0) {
            text.append(block, static_cast<size_t>(localFile->gcount()));
        }
        if (localFile->bad()) {
            throw VelkError("Error while reading from HTTP request.", "could not read " + url,
                            "VelkHttp.cpp", 207);
        }
        return text;
    }
    // An error that fetch deferred is thrown here, on every call.
    if (!readError.empty()) {
        throw VelkError("Error while reading from HTTP request.", readError, "VelkHttp.cpp", 207);
    }
    return std::move(body);
}

std::string VelkHttp::fileUrlToPath(const std::string& url) {
    std::string rest = url.size() >= 7 ? url.substr(7) : std::string();
    const size_t query = rest.find('?');
    // Cut before decoding, so an encoded %3F stays part of the name.
    if (query != std::string::npos) rest.erase(query);
    std::string path;
    path.reserve(rest.size());
    for (size_t i = 0; i < rest.size(); ++i) {
        // An escape needs two hex digits after it; a lone or malformed percent sign is copied as
        // it stands.
        if (rest[i] == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 &&
            hexValue(rest[i + 2]) >= 0) {
            path.push_back(static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2])));
            i += 2;
        } else {
            path.push_back(rest[i]);
        }
    }
    return path;
}

// Always reports online; the argument is ignored.
bool VelkHttp::isOffline(bool) { return false; }
