/*
 * Posts form data over HTTP or HTTPS with libcurl and tells at which step a failed try stopped.
 * Both SendPost overloads encode their fields with BuildFormData and hand the text to SendForm,
 * which turns the result of GetProxyForUrl into entries and calls Attempt on them in order until
 * one succeeds. Attempt reads its entry with ParseProxyEntry, makes a CBWInternetSession, sets the
 * options and runs the transfer on the calling thread. The object keeps the last error text and
 * response text between calls.
 */
#include "foundation/net/CBWWinInetPOST.h"

#include "foundation/net/CBWInternetSession.h"
#include "foundation/text/CaseFold.h"
#include "foundation/text/CrtNumbers.h"
#include "foundation/text/NumberTextHelpers.h"
#include "platform/HostFile.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

constexpr std::string_view kAgent = "Brackwater Product";
constexpr std::uint32_t kSessionContext = 1;
// A bundle of every public authority is a few hundred kilobytes.
constexpr pm::ReadLimit kAuthoritiesFileLimit{16ull << 20, "a certificate file"};

struct Failure
{
    int result;
    std::string text;
};

// The one place that turns a libcurl code into the step that failed and its
// text; curl's number stays in the text. `duringSetup`: the request could not
// be prepared; `connected`: a connection to the server or proxy was made.
Failure failureForCurlCode(CURLcode code, bool duringSetup, bool connected)
{
    const auto number = static_cast<unsigned>(code);
    int result = CBWWinInetPOST::SendFailed;
    // Codes not named here fall to the default, where duringSetup decides the step:
    // CURLE_OUT_OF_MEMORY gives RequestFailed before the transfer and SendFailed during it.
    switch (code) {
    case CURLE_FAILED_INIT:
        result = CBWWinInetPOST::SessionFailed;
        break;
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_CONNECT:
    case CURLE_INTERFACE_FAILED:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_PROXY:
        result = CBWWinInetPOST::ConnectionFailed;
        break;
    // A timeout has the same code, 28, whenever it strikes: without a connection the text is
    // "Could not create HTTP connection: 28", after one it is "Send request failed: 28".
    case CURLE_OPERATION_TIMEDOUT:
        result = connected ? CBWWinInetPOST::SendFailed : CBWWinInetPOST::ConnectionFailed;
        break;
    default:
        result = duringSetup ? CBWWinInetPOST::RequestFailed : CBWWinInetPOST::SendFailed;
        break;
    }
    const char *format = "Send request failed: %u";
    switch (result) {
    case CBWWinInetPOST::SessionFailed:
        format = "Could not create Internet session: %u";
        break;
    case CBWWinInetPOST::ConnectionFailed:
        format = "Could not create HTTP connection: %u";
        break;
    case CBWWinInetPOST::RequestFailed:
        format = "Could not open request: %u";
        break;
    }
    char text[80];
    std::snprintf(text, sizeof text, format, number);
    return {result, text};
}

// An address as splitUrl takes it apart. User name, password and fragment have no field, so they
// do not reach the URL that Attempt builds.
struct UrlParts
{
    std::string scheme;
    std::string host;
    unsigned port = 0;
    std::string pathAndQuery;
};

struct UrlHandleDeleter
{
    void operator()(CURLU *url) const { curl_url_cleanup(url); }
};

// A missing part and a failed call both come out as an empty string. The text curl hands out is
// ours to release with curl_free.
std::string urlPart(CURLU *url, CURLUPart what, unsigned flags = 0)
{
    char *text = nullptr;
    if (curl_url_get(url, what, &text, flags) != CURLUE_OK || !text)
        return {};
    std::string result(text);
    curl_free(text);
    return result;
}

// Takes an address apart; false when it is not an address with a scheme.
bool splitUrl(const std::string &address, UrlParts &parts)
{
    std::unique_ptr<CURLU, UrlHandleDeleter> url(curl_url());
    if (!url || curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return false;
    parts.scheme = pm::toLowerCase(urlPart(url.get(), CURLUPART_SCHEME));
    parts.host = urlPart(url.get(), CURLUPART_HOST);
    const std::string port = urlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    parts.port
        = port.empty() ? 0u : static_cast<unsigned>(std::strtoul(port.c_str(), nullptr, 10));
    parts.pathAndQuery = urlPart(url.get(), CURLUPART_PATH);
    const std::string query = urlPart(url.get(), CURLUPART_QUERY);
    if (!query.empty())
        parts.pathAndQuery += "?" + query;
    return true;
}

// The answer can come in many pieces, so each is appended. Returning a count other than size *
// count would make curl end the transfer with a write error.
size_t appendAnswer(char *data, size_t size, size_t count, void *answer)
{
    static_cast<std::string *>(answer)->append(data, size * count);
    return size * count;
}

struct HeaderListDeleter
{
    void operator()(curl_slist *list) const { curl_slist_free_all(list); }
};

} // namespace

CBWWinInetPOST::CBWWinInetPOST() = default;
CBWWinInetPOST::~CBWWinInetPOST() = default;

void CBWWinInetPOST::OnStatus(std::uint32_t, std::uint32_t, std::string_view) {}

// Attempt reads both values each time, so a change counts from the next attempt. For curl, a
// transfer time of 0 means no limit.
void CBWWinInetPOST::SetTimeouts(long connectSeconds, long transferSeconds)
{
    m_connectTimeout = connectSeconds;
    m_transferTimeout = transferSeconds;
}

// Keeps only ASCII letters and digits and escapes each other byte: "a b" becomes "a%20b", not
// "a+b". As "&", "=" and "%" are escaped too, no name or value can break the form apart.
std::string CBWWinInetPOST::UrlEncode(std::string_view text)
{
    std::string out;
    out.reserve(text.size() * 3);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')
            || (byte >= '0' && byte <= '9')) {
            out.push_back(c);
        } else {
            out += '%';
            out += pm::formatHex(byte, 2);
        }
    }
    return out;
}

// Splits the text at ";;" and takes the items in turn as name and value: "a;;1;;b" gives the items
// a, 1, b and the form "a=1&b=". An empty text gives an empty form. An item cannot itself hold
// ";;"; the FormFields overload can carry such values.
std::string CBWWinInetPOST::BuildFormData(std::string_view pairs)
{
    std::vector<std::string_view> items;
    for (std::size_t start = 0;;) {
        const std::size_t end = pairs.find(";;", start);
        if (end == std::string_view::npos) {
            items.push_back(pairs.substr(start));
            break;
        }
        items.push_back(pairs.substr(start, end - start));
        start = end + 2;
    }
    // A separator after the last item is allowed.
    if (items.back().empty())
        items.pop_back();

    std::string form;
    for (std::size_t i = 0; i < items.size(); i += 2) {
        if (!form.empty())
            form += '&';
        form += UrlEncode(items[i]);
        form += '=';
        if (i + 1 < items.size())
            form += UrlEncode(items[i + 1]);
    }
    return form;
}

std::string CBWWinInetPOST::BuildFormData(const FormFields &fields)
{
    std::string form;
    for (const auto &[name, value] : fields) {
        if (!form.empty())
            form += '&';
        form += UrlEncode(name);
        form += '=';
        form += UrlEncode(value);
    }
    return form;
}

std::string CBWWinInetPOST::NormalizeUrl(std::string_view text, int scheme)
{
    std::string_view prefix;
    bool present = false;
    switch (scheme) {
    case SchemeFtp:
        prefix = "ftp://";
        present = pm::startsWithNoCase(text, prefix);
        break;
    case SchemeHttp:
        prefix = "http://";
        present = pm::startsWithNoCase(text, prefix);
        break;
    case SchemeHttps:
        prefix = "https://";
        present = pm::startsWithNoCase(text, "http://") || pm::startsWithNoCase(text, prefix);
        break;
    default:
        return std::string(text);
    }
    return present ? std::string(text) : std::string(prefix) + std::string(text);
}

// Returning the address itself tells SendForm that there is no proxy list; other text is split
// there at ";".
std::string CBWWinInetPOST::GetProxyForUrl(std::string_view address)
{
    return std::string(address);
}

// Sorts an entry into three kinds. DIRECT keeps the address and names no proxy; PROXY or SOCKS
// keeps the address and gives the proxy's host and port; any other text is itself the address to
// post to. "PROXY gate:3128" gives the host gate and port 3128, while "PROXY gate" with `secure`
// false gives port 80.
void CBWWinInetPOST::ParseProxyEntry(std::string_view entry, std::string_view address,
                                     unsigned port, bool secure, std::string &addressOut,
                                     std::string &proxyHostOut, unsigned &portOut)
{
    addressOut = std::string(address);
    proxyHostOut.clear();
    portOut = port;
    if (pm::equalsNoCase(entry, "DIRECT"))
        return;
    if (pm::startsWithNoCase(entry, "PROXY") || pm::startsWithNoCase(entry, "SOCKS")) {
        // Both words have five letters, so one offset serves for either.
        std::string_view rest = entry.substr(5);
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        UrlParts parts;
        if (splitUrl(NormalizeUrl(rest, secure ? SchemeHttps : SchemeHttp), parts)
            && !parts.host.empty()) {
            proxyHostOut = parts.host;
            portOut = parts.port;
        }
        return;
    }
    addressOut = std::string(entry);
}

int CBWWinInetPOST::SendPost(std::string_view address, std::string_view pairs,
                             std::string_view userName, std::string_view password, unsigned port)
{
    return SendForm(address, BuildFormData(pairs), userName, password, port);
}

int CBWWinInetPOST::SendPost(std::string_view address, const FormFields &fields,
                             std::string_view userName, std::string_view password, unsigned port)
{
    return SendForm(address, BuildFormData(fields), userName, password, port);
}

// The result is that of the last attempt, or NothingToTry when there is no entry. For "PROXY
// gate:3128;DIRECT" the second entry is tried only when the first fails. An HTTP error status
// counts as a failure too, so a server may receive the same form more than once.
int CBWWinInetPOST::SendForm(std::string_view address, const std::string &form,
                             std::string_view userName, std::string_view password, unsigned port)
{
    // The entries are views into this string, so it must outlive the loop and stay unchanged.
    const std::string proxies = GetProxyForUrl(address);

    // An address is one entry even when it holds a ";"; only a proxy list is split.
    std::vector<std::string_view> entries;
    if (proxies == address) {
        if (!proxies.empty())
            entries.push_back(proxies);
    } else {
        std::string_view rest = proxies;
        while (!rest.empty()) {
            const std::size_t end = rest.find(';');
            const std::string_view item = rest.substr(0, end);
            if (!item.empty())
                entries.push_back(item);
            rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        }
    }
    int result = NothingToTry;
    for (const std::string_view entry : entries) {
        result = Attempt(pm::trimChars(entry, " "), std::string(address), form, userName,
                         password, port);
        if (result == Success)
            break;
    }
    return result;
}

// Nothing is sent until the certificate file, the address and the options are accepted. On each
// path that does not return Success, m_errorText says why.
int CBWWinInetPOST::Attempt(std::string_view entry, const std::string &address,
                            const std::string &form, std::string_view userName,
                            std::string_view password, unsigned port)
{
    std::string target;
    std::string proxyHost;
    unsigned entryPort = port;
    ParseProxyEntry(entry, address, port, false, target, proxyHost, entryPort);

    auto fail = [this](const Failure &failure) {
        m_errorText = failure.text;
        return failure.result;
    };

    // The authorities' file is read as every file is, walked from its first
    // name: through another user's link it is not read, so that no one else
    // decides whom the report trusts. curl gets its bytes, never its path.
    std::string authorities;
    // An empty name leaves curl with its own default authorities. A file that cannot be read ends
    // the attempt instead of falling back to those.
    if (!m_caFile.empty()) {
        const pm::Status read
            = pm::readWholeFile(pm::HostPath::fromNative(m_caFile), authorities,
                                kAuthoritiesFileLimit);
        if (!read.ok()) {
            Failure failure = failureForCurlCode(CURLE_SSL_CACERT_BADFILE, true, false);
            failure.text += pm::refusedLinkNote(read);
            return fail(failure);
        }
    }

    CBWInternetSession session(kAgent, kSessionContext);
    if (!session.IsValid())
        return fail(failureForCurlCode(CURLE_FAILED_INIT, true, false));
    session.SetObserver(
        [this](std::uint32_t context, std::uint32_t status, std::string_view information) {
            OnStatus(context, status, information);
        });
    CURL *curl = static_cast<CURL *>(session.Handle());

    UrlParts parts;
    if (!splitUrl(target, parts))
        return fail(failureForCurlCode(CURLE_URL_MALFORMAT, true, false));
    if (parts.scheme != "http" && parts.scheme != "https")
        return fail(failureForCurlCode(CURLE_UNSUPPORTED_PROTOCOL, true, false));
    if (parts.host.empty())
        return fail(failureForCurlCode(CURLE_URL_MALFORMAT, true, false));
    // The server's own port in the address gives way to the caller's; a proxy
    // entry's port is the proxy's.
    const unsigned serverPort = proxyHost.empty() ? entryPort : port;
    std::string url = parts.scheme + "://" + parts.host;
    if (serverPort != 0)
        url += ":" + std::to_string(serverPort);
    url += parts.pathAndQuery.empty() ? "/" : parts.pathAndQuery;

    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    // "Expect:" without a value removes that header, so curl does not wait for a go-ahead before
    // sending a larger form.
    for (const char *line : {"Content-Type: application/x-www-form-urlencoded", "Expect:"}) {
        curl_slist *longer = curl_slist_append(headers.get(), line);
        if (!longer)
            return fail(failureForCurlCode(CURLE_OUT_OF_MEMORY, true, false));
        // A failed append leaves the old list whole and still owned by `headers`, so ownership
        // moves only after the check. Without this release, reset would free the list that
        // `longer` points into.
        headers.release();
        headers.reset(longer);
    }

    std::string answer;
    const std::string user(userName);
    const std::string secret(password);
    std::string proxy;
    if (!proxyHost.empty()) {
        const bool socks = pm::startsWithNoCase(entry, "SOCKS");
        proxy = std::string(socks ? "socks4a://" : "http://") + proxyHost + ":"
                + std::to_string(entryPort);
    }
    // `code` keeps the first error, and the options after it are skipped. curl_easy_setopt is
    // variadic, so number options such as CURLOPT_POST need a real long (1L, not 1). curl does not
    // copy `form` or `headers`; both must live until the transfer ends.
    CURLcode code = CURLE_OK;
    auto set = [&](CURLoption option, auto value) {
        if (code == CURLE_OK)
            code = curl_easy_setopt(curl, option, value);
    };
    set(CURLOPT_URL, url.c_str());
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are followed as a browser does: a few of them, the form posted
    // again only where HTTP keeps the method (307 and 308; 301, 302 and 303
    // fetch the new address), and never from https down to http.
    const bool secure = parts.scheme == "https";
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    set(CURLOPT_POST, 1L);
    set(CURLOPT_POSTFIELDS, form.c_str());
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
    set(CURLOPT_HTTPHEADER, headers.get());
    set(CURLOPT_WRITEFUNCTION, appendAnswer);
    set(CURLOPT_WRITEDATA, &answer);
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_CONNECTTIMEOUT, m_connectTimeout);
    set(CURLOPT_TIMEOUT, m_transferTimeout);
    // Without a limit for the whole transfer, a server that stalls for a
    // minute ends the attempt.
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, 60L);
    // A password without a user name is ignored. CURLAUTH_ANY lets curl pick among the methods the
    // server offers, which can take an extra request.
    if (!user.empty()) {
        set(CURLOPT_USERNAME, user.c_str());
        set(CURLOPT_PASSWORD, secret.c_str());
        set(CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
    }
    if (!proxy.empty())
        set(CURLOPT_PROXY, proxy.c_str());
    // The server's certificate is always checked; a file of our own only
    // says whom to trust.
    set(CURLOPT_SSL_VERIFYPEER, 1L);
    set(CURLOPT_SSL_VERIFYHOST, 2L);
    // CURL_BLOB_COPY makes curl keep its own copy of the bytes.
    curl_blob authoritiesBlob{authorities.data(), authorities.size(), CURL_BLOB_COPY};
    if (!m_caFile.empty())
        set(CURLOPT_CAINFO_BLOB, &authoritiesBlob);
    if (code != CURLE_OK)
        return fail(failureForCurlCode(code, true, false));

    code = curl_easy_perform(curl);
    if (code != CURLE_OK) {
        // The handle is new, so a count above 0 means that this transfer opened a connection;
        // failureForCurlCode needs that to place a timeout.
        long connects = 0;
        curl_easy_getinfo(curl, CURLINFO_NUM_CONNECTS, &connects);
        return fail(failureForCurlCode(code, false, connects > 0));
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Stored before the status check, so the body of an error answer can be read as well.
    m_responseText = std::move(answer);
    // curl reports a finished exchange as CURLE_OK whatever the status, so a 404 arrives here and
    // gives SendFailed with "Server answered HTTP 404".
    if (status < 200 || status > 299) {
        char text[64];
        std::snprintf(text, sizeof text, "Server answered HTTP %u", static_cast<unsigned>(status));
        m_errorText = text;
        return SendFailed;
    }
    return Success;
}
