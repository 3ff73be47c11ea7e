#pragma once
// Error objects of the support library: a category, a code, a message template with "%1".."%9"
// placeholders and the argument texts. They travel by value inside results; nothing throws them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Util {

// Read-only view of an error's argument texts; null and 0 when there are none.
struct ErrorArguments {
    const std::string* first = nullptr;
    size_t count = 0;
};

class Error {
public:
    virtual ~Error() = default;
    virtual std::string Category() const = 0;
    virtual int32_t Code() const = 0;
    virtual std::string MessageTemplate() const = 0;
    virtual ErrorArguments Arguments() const = 0;
    // The template with the arguments filled in order by Util::Arg; composed on every call.
    virtual std::string Message() const = 0;

protected:
    Error() = default;
    Error(const Error&) = default;
    Error& operator=(const Error&) = default;
};

class BasicErrorBase : public Error {
public:
    BasicErrorBase(std::string category, int32_t code, std::string messageTemplate, std::vector<std::string> arguments);

    std::string Category() const override;
    int32_t Code() const override;
    std::string MessageTemplate() const override;
    ErrorArguments Arguments() const override;
    std::string Message() const override;

private:
    std::string category_;
    int32_t code_;
    std::string messageTemplate_;
    std::vector<std::string> arguments_;
};

// Base of a concrete error class T (CRTP): one family per class.
template <typename T>
class BasicError : public BasicErrorBase {
public:
    using BasicErrorBase::BasicErrorBase;
    ~BasicError() override = default;
    BasicError(const BasicError&) = default;
    BasicError& operator=(const BasicError&) = default;
};

}  // namespace Util
