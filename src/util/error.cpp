/*
 * Keeps an error's parts as they were given and composes the readable text only on request, so
 * template and arguments stay available separately to a caller.
 */
#include "util/error.h"

#include <utility>

#include "util/text.h"

namespace Util {

BasicErrorBase::BasicErrorBase(std::string category, int32_t code, std::string messageTemplate,
                               std::vector<std::string> arguments)
    : category_(std::move(category)), code_(code), messageTemplate_(std::move(messageTemplate)),
      arguments_(std::move(arguments))
{
}

std::string BasicErrorBase::Category() const { return category_; }

int32_t BasicErrorBase::Code() const { return code_; }

std::string BasicErrorBase::MessageTemplate() const { return messageTemplate_; }

// The view points into this object's own strings: it holds only while the error lives and is not
// assigned to.
ErrorArguments BasicErrorBase::Arguments() const
{
    if (arguments_.empty())
        return {};
    return {arguments_.data(), arguments_.size()};
}

std::string BasicErrorBase::Message() const
{
    std::string message = messageTemplate_;
    for (const std::string& argument : arguments_)
        message = Arg(message, argument);
    return message;
}

}  // namespace Util
