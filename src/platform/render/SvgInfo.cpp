/*
 * Checks the tag structure of an SVG text in one forward pass and derives a natural size from the
 * root element's attributes. ParseSvgInfo runs SvgScanner first and looks at width, height and
 * viewBox only once the scan has succeeded. The scanner's methods share a read position, a stack
 * of open element names and an error text; each step either moves the position past what it read
 * or records an error and returns false, which ends the scan.
 */
#include "platform/render/SvgInfo.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <vector>

namespace qb {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool IsNameChar(char c) {
    // The cast is needed because std::isalnum is undefined for negative values, which bytes of
    // non-ASCII text can have where char is signed.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.' ||
           c == ':';
}

// Walks the document once, checking that tags nest and recording the root's attributes.
class SvgScanner {
  public:
    // Only a view is kept, so the text must outlive the scanner.
    explicit SvgScanner(std::string_view text) : s_(text) {}

    bool Scan(std::string& error) {
        if (!Document()) {
            error = error_;
            return false;
        }
        return true;
    }

    const std::map<std::string, std::string>& rootAttributes() const { return rootAttrs_; }

  private:
    bool Document() {
        while (true) {
            const size_t lt = s_.find('<', pos_);
            if (lt == std::string_view::npos) break;
            // Once the root has closed, only whitespace may stand before the next '<'. Comments
            // and processing instructions there still go through Tag as usual.
            if (closedRoot_ && !OnlySpace(pos_, lt)) return Fail(pos_, "text after the root");
            pos_ = lt;
            if (!Tag()) return false;
        }
        // The name is set by the first start tag, so it is still empty for an empty text or one
        // holding nothing but comments and declarations.
        if (rootName_.empty()) return Fail(s_.size(), "expected an <svg> element");
        if (!stack_.empty()) {
            return Fail(s_.size(), "expected </" + stack_.back() + "> before the end of the file");
        }
        return true;
    }

    bool OnlySpace(size_t from, size_t to) const {
        for (size_t i = from; i < to && i < s_.size(); ++i) {
            if (!IsSpace(s_[i])) return false;
        }
        return true;
    }

    bool Fail(size_t at, const std::string& what) {
        const size_t upto = std::min(at, s_.size());
        const int line = 1 + static_cast<int>(std::count(s_.begin(), s_.begin() + upto, '\n'));
        error_ = "line " + std::to_string(line) + ": " + what;
        return false;
    }

    bool Skip(std::string_view open, std::string_view close, const char* what) {
        // The search starts after the opening mark so that the two cannot overlap: in "<!-->" the
        // dashes of the opener do not count as part of the end.
        const size_t end = s_.find(close, pos_ + open.size());
        if (end == std::string_view::npos) return Fail(pos_, std::string("unterminated ") + what);
        pos_ = end + close.size();
        return true;
    }

    bool StartsWith(std::string_view prefix) const {
        return s_.substr(pos_, prefix.size()) == prefix;
    }

    // The longer prefixes must be tested before "<!". Declaration would otherwise take a comment
    // such as "<!-- a > b -->" and stop at its first '>'.
    bool Tag() {
        if (StartsWith("<?")) return Skip("<?", "?>", "processing instruction");
        if (StartsWith("<!--")) return Skip("<!--", "-->", "comment");
        if (StartsWith("<![CDATA[")) return Skip("<![CDATA[", "]]>", "CDATA section");
        if (StartsWith("<!")) return Declaration();
        if (StartsWith("</")) return CloseTag();
        return OpenTag();
    }

    // A document type may carry declarations of its own in square brackets, as in "<!DOCTYPE svg
    // [<!ENTITY a "b">]>". The bracket depth is 1 at the inner '>', so only the last one ends the
    // tag.
    bool Declaration() {
        int depth = 0;
        for (size_t i = pos_ + 2; i < s_.size(); ++i) {
            if (s_[i] == '[') ++depth;
            if (s_[i] == ']') --depth;
            if (s_[i] == '>' && depth <= 0) {
                pos_ = i + 1;
                return true;
            }
        }
        return Fail(pos_, "unterminated declaration");
    }

    // Moves i past the name it reads. The result is empty, with i unmoved, when no name character
    // stands there, and the callers report that as malformed.
    std::string Name(size_t& i) const {
        const size_t start = i;
        while (i < s_.size() && IsNameChar(s_[i]))
            ++i;
        return std::string(s_.substr(start, i - start));
    }

    bool CloseTag() {
        size_t i = pos_ + 2;
        const std::string name = Name(i);
        while (i < s_.size() && IsSpace(s_[i]))
            ++i;
        if (name.empty() || i >= s_.size() || s_[i] != '>') return Fail(pos_, "malformed end tag");
        if (stack_.empty()) return Fail(pos_, "unexpected </" + name + ">");
        // Names are compared whole, prefix included, with the most recently opened element, which
        // is what enforces nesting.
        if (stack_.back() != name) {
            return Fail(pos_, "expected </" + stack_.back() + ">, found </" + name + ">");
        }
        stack_.pop_back();
        if (stack_.empty()) closedRoot_ = true;
        pos_ = i + 1;
        return true;
    }

    bool OpenTag() {
        const size_t tagStart = pos_;
        size_t i = pos_ + 1;
        const std::string name = Name(i);
        if (name.empty()) return Fail(tagStart, "malformed tag");
        if (closedRoot_ || (stack_.empty() && !rootName_.empty())) {
            return Fail(tagStart, "a second root element <" + name + ">");
        }
        // Taken before the name is pushed, since the stack is empty only while the root's own tag
        // is being read.
        const bool isRoot = stack_.empty();
        if (isRoot) {
            rootName_ = name;
            if (name != "svg" && !name.ends_with(":svg")) {
                return Fail(tagStart, "expected <svg> as the root element, found <" + name + ">");
            }
        }
        while (true) {
            while (i < s_.size() && IsSpace(s_[i]))
                ++i;
            if (i >= s_.size()) return Fail(tagStart, "unterminated <" + name + "> tag");
            if (s_[i] == '>') {
                stack_.push_back(name);
                pos_ = i + 1;
                return true;
            }
            // A self-closing element never enters the stack, so no end tag will come to mark the
            // root as closed; a root written this way has to do it here.
            if (s_[i] == '/' && i + 1 < s_.size() && s_[i + 1] == '>') {
                if (isRoot) closedRoot_ = true;
                pos_ = i + 2;
                return true;
            }
            const std::string attr = Name(i);
            if (attr.empty()) return Fail(i, "malformed attribute in <" + name + ">");
            while (i < s_.size() && IsSpace(s_[i]))
                ++i;
            if (i >= s_.size()) return Fail(tagStart, "unterminated <" + name + "> tag");
            if (i >= s_.size() || s_[i] != '=') {
                return Fail(i, "expected = after attribute " + attr + " in <" + name + ">");
            }
            ++i;
            while (i < s_.size() && IsSpace(s_[i]))
                ++i;
            if (i >= s_.size() || (s_[i] != '"' && s_[i] != '\'')) {
                return Fail(i, "expected a quoted value for " + attr + " in <" + name + ">");
            }
            const char quote = s_[i];
            // Looking for the same quote character lets a value contain '>', '/' or the other kind
            // of quote without ending the tag.
            const size_t close = s_.find(quote, i + 1);
            if (close == std::string_view::npos) {
                return Fail(i, "unterminated value of " + attr + " in <" + name + ">");
            }
            if (isRoot) rootAttrs_[attr] = std::string(s_.substr(i + 1, close - i - 1));
            i = close + 1;
        }
    }

    std::string_view s_;
    size_t pos_ = 0;
    std::vector<std::string> stack_;
    std::string rootName_;
    bool closedRoot_ = false;
    std::map<std::string, std::string> rootAttrs_;
    std::string error_;
};

// An absolute length in pixels (96 dpi); false for relative units, percentages or junk.
bool AbsoluteLength(const std::string& text, float& out) {
    // strtof stops at the first character that is not part of the number, and the rest is taken as
    // the unit: "2in" gives 2 and "in", hence 192 pixels. Text without a number, an empty string
    // included, leaves end at p and is refused.
    const char* p = text.c_str();
    char* end = nullptr;
    const float v = std::strtof(p, &end);
    if (end == p || !std::isfinite(v) || v <= 0.0f) return false;
    std::string unit(end);
    while (!unit.empty() && IsSpace(unit.back()))
        unit.pop_back();
    static const std::map<std::string, float> kUnits = {
        {"", 1.0f},    {"px", 1.0f},          {"pt", 96.0f / 72.0f},
        {"pc", 16.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f},
        {"in", 96.0f}};
    // Units outside the table, such as "%" or "em", are refused so that the caller can fall back
    // to the viewBox. out is left untouched then.
    const auto it = kUnits.find(unit);
    if (it == kUnits.end()) return false;
    out = v * it->second;
    return true;
}

bool ViewBox(const std::string& text, float& w, float& h) {
    float v[4];
    const char* p = text.c_str();
    // Numbers may be separated by whitespace, commas or both. The first two only have to be
    // finite, as an origin may be negative; the last two are the width and height and must be
    // positive.
    for (float& x : v) {
        while (*p != '\0' && (IsSpace(*p) || *p == ','))
            ++p;
        char* end = nullptr;
        x = std::strtof(p, &end);
        if (end == p || !std::isfinite(x)) return false;
        p = end;
    }
    if (v[2] <= 0.0f || v[3] <= 0.0f) return false;
    w = v[2];
    h = v[3];
    return true;
}

}  // namespace

bool ParseSvgInfo(std::string_view text, SvgInfo& out, std::string& error) {
    SvgScanner scanner(text);
    if (!scanner.Scan(error)) return false;
    const auto& attrs = scanner.rootAttributes();
    // A missing attribute reads as an empty string, which both AbsoluteLength and ViewBox refuse.
    auto get = [&](const char* key) {
        const auto it = attrs.find(key);
        return it == attrs.end() ? std::string() : it->second;
    };
    float w = 0, h = 0, vw = 0, vh = 0;
    const bool hasW = AbsoluteLength(get("width"), w);
    const bool hasH = AbsoluteLength(get("height"), h);
    const bool hasBox = ViewBox(get("viewBox"), vw, vh);
    // A viewBox that is present but malformed fails the file even when width and height alone
    // would give a size.
    if (!get("viewBox").empty() && !hasBox) {
        error = "viewBox: expected four numbers with a positive width and height, found \"" +
                get("viewBox") + "\"";
        return false;
    }
    // Absolute lengths win over the viewBox, which supplies the aspect when one of them is
    // missing: width "50" with viewBox "0 0 200 100" gives 50 by 25. out is written only on
    // success.
    if (hasW && hasH) {
        out = {w, h};
    } else if (hasBox && hasW) {
        out = {w, w * vh / vw};
    } else if (hasBox && hasH) {
        out = {h * vw / vh, h};
    } else if (hasBox) {
        out = {vw, vh};
    } else {
        error = "<svg>: expected a viewBox or an absolute width and height";
        return false;
    }
    return true;
}

}  // namespace qb
