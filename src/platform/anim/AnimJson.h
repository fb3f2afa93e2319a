// Reading the animation designer files (rigs, animator controllers): every fault names
// the file, the JSON pointer of the bad value and what was expected there.
#pragma once

#include <initializer_list>
#include <string>

#include "platform/core/Json.h"

namespace qb {

/// "file: /pointer: expected ..., got ..." — thrown by the loaders of src/platform/anim.
/// A JsonError, so whoever loads designer files catches these with the rest.
class AnimDataError : public JsonError {
  public:
    using JsonError::JsonError;
};

/// Reads values out of one parsed file; each accessor throws AnimDataError on a mismatch.
class AnimJson {
  public:
    explicit AnimJson(std::string file) : file_(std::move(file)) {}

    const std::string& file() const { return file_; }

    /// Reads and parses the file at path, naming it displayName in errors (JsonError).
    static nlohmann::json ParseFile(const std::string& path, const std::string& displayName);
    /// The path relative to the source tree when it lies inside it ("assets/rigs/a.json").
    static std::string DisplayName(const std::string& path);
    /// Appends one reference token to a pointer, escaping '~' and '/'.
    static std::string Join(const std::string& pointer, const std::string& token);
    static std::string Join(const std::string& pointer, size_t index);
    /// "'text'", "3.5", "an object", ... for error messages.
    static std::string Describe(const nlohmann::json& v);
    /// A number as a designer wrote it ("1.2", not "1.2000000476837158").
    static std::string Format(float v);

    [[noreturn]] void Fail(const std::string& pointer, const std::string& expected) const;
    [[noreturn]] void Fail(const std::string& pointer, const std::string& expected,
                           const nlohmann::json& got) const;
    /// As Fail, with the offending text shown quoted ("got 'tail2'").
    [[noreturn]] void FailName(const std::string& pointer, const std::string& expected,
                               const std::string& got) const;

    const nlohmann::json& Object(const nlohmann::json& v, const std::string& pointer) const;
    const nlohmann::json& Array(const nlohmann::json& v, const std::string& pointer) const;
    std::string String(const nlohmann::json& v, const std::string& pointer) const;
    float Number(const nlohmann::json& v, const std::string& pointer) const;
    int Integer(const nlohmann::json& v, const std::string& pointer) const;
    bool Bool(const nlohmann::json& v, const std::string& pointer) const;

    /// Every key of the object must be one of the allowed ones (catches misspelt fields).
    void OnlyKeys(const nlohmann::json& object, const std::string& pointer,
                  std::initializer_list<const char*> allowed) const;

  private:
    std::string file_;
};

}  // namespace qb
