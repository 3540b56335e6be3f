#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Sends name and value pairs to a web address as an HTML form post
// (application/x-www-form-urlencoded) and keeps the server's answer.
//
// Proxies are those of the environment (http_proxy, https_proxy, all_proxy,
// no_proxy), read as libcurl reads them. https addresses are sent over TLS
// with the server's certificate checked.
class CBWWinInetPOST
{
public:
    // SendPost results: the step that failed.
    enum Result : int {
        NothingToTry = -1,
        Success = 0,
        SessionFailed = 1,
        ConnectionFailed = 2,
        RequestFailed = 3,
        SendFailed = 4,
    };
    enum Scheme : int { SchemeFtp = 0, SchemeHttp = 1, SchemeHttps = 2 };

    // Form fields as name and value pairs, in order.
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    CBWWinInetPOST();
    virtual ~CBWWinInetPOST();

    // Posts `pairs` (name;;value;;name;;value, see BuildFormData) to the address.
    // The server's own port in the address is not used: `port` is (0: the
    // scheme's default). An empty user name sends no credentials. An answer
    // whose HTTP status is not 2xx is a failure (SendFailed) whose body still
    // becomes the response text.
    [[nodiscard]] int SendPost(std::string_view address, std::string_view pairs,
                               std::string_view userName, std::string_view password,
                               unsigned port);

    // Posts the fields, each name and each value encoded on its own: a ";;",
    // "&" or "=" inside a value stays part of that value.
    [[nodiscard]] int SendPost(std::string_view address, const FormFields &fields,
                               std::string_view userName, std::string_view password,
                               unsigned port);

    const std::string &GetResponseText() const { return m_responseText; }
    const std::string &GetErrorText() const { return m_errorText; }

    // Limits for each attempt, in seconds; 0 means none for the whole transfer.
    void SetTimeouts(long connectSeconds, long transferSeconds);

    // The certificate authorities that https servers are checked against: a
    // PEM file in place of the system's own; empty for the system's. The file
    // is read at each attempt as every file is read: reached through a link
    // another user owns, it is not read and the attempt fails
    // (ConnectionFailed), its error text naming the link and its owner.
    void SetCertificateAuthorities(std::string caFile) { m_caFile = std::move(caFile); }

    // The form body of pairs: name=value joined by "&", each part encoded.
    static std::string BuildFormData(const FormFields &fields);
    // The form body: items split at ";;" (empty items kept, so an empty value
    // stays with its name; one empty item after a final ";;" is dropped), then
    // name=value pairs joined by "&". A name without a value gives "name=".
    static std::string BuildFormData(std::string_view pairs);
    // Keeps A-Z, a-z and 0-9; every other byte becomes "%" and two lower-case
    // hexadecimal digits.
    static std::string UrlEncode(std::string_view text);
    // The proxy list for the address. This platform has no automatic proxy
    // detection, so it is the address itself (a direct attempt, with the
    // environment's proxies applied by libcurl).
    std::string GetProxyForUrl(std::string_view address);
    // One entry of a proxy list: "DIRECT", "PROXY host:port", "SOCKS host:port"
    // or an address of its own.
    static void ParseProxyEntry(std::string_view entry, std::string_view address, unsigned port,
                                bool secure, std::string &addressOut, std::string &proxyHostOut,
                                unsigned &portOut);
    static std::string NormalizeUrl(std::string_view text, int scheme);

protected:
    // A note from the transfer under way: `status` is 0 for the library's own
    // notes and 1 for a header line of the answer.
    virtual void OnStatus(std::uint32_t context, std::uint32_t status,
                          std::string_view information);

private:
    int SendForm(std::string_view address, const std::string &form, std::string_view userName,
                 std::string_view password, unsigned port);
    int Attempt(std::string_view entry, const std::string &address, const std::string &form,
                std::string_view userName, std::string_view password, unsigned port);

    std::string m_responseText;
    std::string m_errorText;
    long m_connectTimeout = 30;
    long m_transferTimeout = 0;
    std::string m_caFile;
};
