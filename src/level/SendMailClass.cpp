/*
 * Builds a mailto link from the support address held by PrefManager and hands it to the platform
 * to open. SendEmail checks the address first, because FeedbackLink inserts it unescaped; only the
 * subject and the body go through MyEscapeURL.
 */
#include "level/SendMailClass.h"

#include "platform/core/Runtime.h"
#include "platform/sdk/LinkOpener.h"
#include "progress/PrefManager.h"

namespace {

// Form encoding keeps letters, digits and "-_.!*()"; a space becomes "+"; every other
// byte is written as %XX with uppercase hex digits.
bool KeptAsIs(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    switch (c) {
        case '-':
        case '_':
        case '.':
        case '!':
        case '*':
        case '(':
        case ')':
            return true;
        default:
            return false;
    }
}

}  // namespace

std::string SendMailClass::MyEscapeURL(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string formEncoded;
    for (const char ch : text) {
        // A plain char may be signed. As an unsigned value a UTF-8 byte such as 0xC3 stays
        // positive, so the shift below gives table index 12 and not a negative one.
        const auto c = static_cast<unsigned char>(ch);
        if (KeptAsIs(c)) {
            formEncoded += ch;
        } else if (c == ' ') {
            formEncoded += '+';
        } else {
            formEncoded += '%';
            formEncoded += kHex[c >> 4];
            formEncoded += kHex[c & 0xf];
        }
    }
    // A literal plus is already %2B by now, so each "+" left stands for a space: "a b+c" becomes
    // "a+b%2Bc" and then "a%20b%2Bc".
    std::string out;
    for (const char ch : formEncoded) {
        if (ch == '+') {
            out += "%20";
        } else {
            out += ch;
        }
    }
    return out;
}

std::string SendMailClass::FeedbackLink(const std::string& address) {
    return "mailto:" + address + "?subject=" + MyEscapeURL("Feedback about Quellbrook") +
           "&body=" + MyEscapeURL("Tell us the problems that you are facing?");
}

bool SendMailClass::IsPlainAddress(const std::string& address) {
    const size_t at = address.find('@');
    // At least one character must stand on each side of the "@": "a@b" passes, "@b" and "a@" do
    // not.
    if (at == std::string::npos || at == 0 || at + 1 >= address.size()) return false;
    if (address.find('@', at + 1) != std::string::npos) return false;
    for (size_t i = 0; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        const bool alnum =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        const bool local = i < at && (c == '.' || c == '_' || c == '+' || c == '-');
        const bool domain = i > at && (c == '.' || c == '-');
        if (!(alnum || local || domain || i == at)) return false;
    }
    return true;
}

void SendMailClass::SendEmail() {
    const std::string address = PrefManager::pref ? PrefManager::pref->emailCSKH : "";
    if (!IsPlainAddress(address)) {
        qb::LogError("support e-mail address is not a plain address: '" + address + "'");
        return;
    }
    qb::OpenURL(FeedbackLink(address));
}
