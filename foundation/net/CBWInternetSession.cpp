/*
 * Sets up one libcurl easy handle with an agent text and sends its debug notes through
 * OnStatusCallback to the observer. The constructor stores the handle only when every option was
 * accepted, so a failed setup shows as a null handle. The destructor frees it, so a transfer must
 * end before its session does.
 */
#include "foundation/net/CBWInternetSession.h"

#include <curl/curl.h>

#include <mutex>

namespace {

int noteToObserver(CURL *, curl_infotype type, char *data, size_t size, void *session)
{
    // Only curl's own notes and the server's headers: the request headers may
    // carry credentials and the data is the caller's.
    if (type == CURLINFO_TEXT || type == CURLINFO_HEADER_IN) {
        // libcurl passes data without a closing zero, so size alone marks its end.
        std::string_view note(data, size);
        while (!note.empty() && (note.back() == '\n' || note.back() == '\r'))
            note.remove_suffix(1);
        static_cast<CBWInternetSession *>(session)->OnStatusCallback(
            static_cast<std::uint32_t>(type), note);
    }
    return 0;
}

} // namespace

CBWInternetSession::CBWInternetSession(std::string_view agent, std::uint32_t context)
    : m_context(context)
{
    // Global setup must finish before the first easy handle is made, even when threads race here.
    static std::once_flag initialised;
    std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL *curl = curl_easy_init();
    if (!curl)
        return;
    const std::string agentText(agent);
    if (curl_easy_setopt(curl, CURLOPT_USERAGENT, agentText.c_str()) != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, noteToObserver) != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this) != CURLE_OK
        || curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L) != CURLE_OK) {
        curl_easy_cleanup(curl);
        return;
    }
    m_handle = curl;
}

CBWInternetSession::~CBWInternetSession()
{
    if (m_handle)
        curl_easy_cleanup(static_cast<CURL *>(m_handle));
}

void CBWInternetSession::OnStatusCallback(std::uint32_t status, std::string_view information)
{
    if (m_observer)
        m_observer(m_context, status, information);
}
