// Composes the feedback e-mail of a low rating and opens it with the platform's handler.
#pragma once

#include <string>

class SendMailClass {
  public:
    /// Opens "mailto:<support address>?subject=...&body=..." with the escaped texts.
    static void SendEmail();
    /// Form-encodes the text (UTF-8 bytes, space as "+"), then writes every "+" as "%20".
    static std::string MyEscapeURL(const std::string& text);
    /// The link SendEmail opens for a support address.
    static std::string FeedbackLink(const std::string& address);
    /// True for a plain address (letters, digits, ". _ + -", one "@"): anything else could
    /// add recipients or headers to the link, so SendEmail refuses it.
    static bool IsPlainAddress(const std::string& address);
};
