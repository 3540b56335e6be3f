/*
 * Computes SHA-256 digests together with byte counts, over pieces, one string or an open file. The
 * one-shot functions feed a ContentDigester and then ask it for the result. OpenSSL failures are
 * thrown as bad_alloc; only a failed read is reported by return value.
 */
#include "platform/ContentDigest.h"

#include "platform/HostFile.h"

#include <openssl/evp.h>

#include <new>
#include <vector>

namespace pm {

void ContentDigester::Free::operator()(evp_md_ctx_st *context) const
{
    EVP_MD_CTX_free(context);
}

ContentDigester::ContentDigester() : m_context(EVP_MD_CTX_new())
{
    // Only a lack of memory makes either fail.
    if (!m_context || EVP_DigestInit_ex(m_context.get(), EVP_sha256(), nullptr) != 1)
        throw std::bad_alloc();
}

void ContentDigester::add(std::string_view bytes)
{
    if (bytes.empty())
        return;
    if (EVP_DigestUpdate(m_context.get(), bytes.data(), bytes.size()) != 1)
        throw std::bad_alloc();
    // Counted only once OpenSSL has taken the bytes, so the size matches what was hashed.
    m_size += bytes.size();
}

ContentDigest ContentDigester::digest() const
{
    // Finished on a copy, so that more may still be added to this one.
    const std::unique_ptr<evp_md_ctx_st, Free> last(EVP_MD_CTX_new());
    ContentDigest digest;
    unsigned int length = 0;
    // Finalizing ends a context's use for further updates, which is why m_context itself is only
    // copied from.
    if (!last || EVP_MD_CTX_copy_ex(last.get(), m_context.get()) != 1 ||
        EVP_DigestFinal_ex(last.get(), digest.sha256.data(), &length) != 1 ||
        length != digest.sha256.size())
        throw std::bad_alloc();
    digest.size = m_size;
    return digest;
}

ContentDigest digestOf(std::string_view bytes)
{
    ContentDigester digester;
    digester.add(bytes);
    return digester.digest();
}

bool digestFile(int fd, ContentDigest &digest)
{
    std::vector<char> block(64 * 1024);
    ContentDigester digester;
    for (;;) {
        const long long got = readUpTo(fd, block.data(), block.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        digester.add(std::string_view(block.data(), static_cast<std::size_t>(got)));
    }
    // Assigned only after the end of the file is reached; a failed read leaves the caller's digest
    // as it was.
    digest = digester.digest();
    return true;
}

} // namespace pm
