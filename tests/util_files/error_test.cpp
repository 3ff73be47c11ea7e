/*
 * Pins down how errors compose their message, hand out their arguments and survive copying, and
 * how a file error travels inside a result. A minimal error type exercises the shared base without
 * file behaviour; the file tests then add the path, the system error and the success or failure
 * wrapper.
 */
#include <gtest/gtest.h>

#include <vector>

#include "util/error.h"
#include "util/file.h"

namespace {

// Passes itself as the template argument that BasicError expects of a derived class, and inherits
// its constructors, so what the tests see comes from the base alone.
class TestError : public Util::BasicError<TestError> {
public:
    using BasicError::BasicError;
};

// Copies the pointer-and-count view into a vector that can be compared. With no arguments the
// pointer is null and the count 0, which gives an empty range.
std::vector<std::string> ArgumentsOf(const Util::Error& error)
{
    const Util::ErrorArguments arguments = error.Arguments();
    return std::vector<std::string>(arguments.first, arguments.first + arguments.count);
}

}  // namespace

// Each argument goes to the lowest-numbered placeholder still left, and one that finds none is
// appended. For "%1%3" with a, b, c: a fills %1, b fills %3 as the lowest remaining, and c goes to
// the end, giving "abc". A repeated placeholder is filled in all its places at once.
TEST(ErrorMessage, FillsPlaceholdersInAscendingOrder)
{
    const struct {
        const char* messageTemplate;
        std::vector<std::string> arguments;
        const char* expected;
    } cases[] = {
        {"Close failed", {}, "Close failed"},
        {"Close failed", {"x"}, "Close failedx"},
        {"%2 of %1", {"a", "b"}, "b of a"},
        {"%1 and %1", {"a", "b"}, "a and b"},
        {"[%1]", {"a", "b"}, "[a]b"},
        {"%1%3", {"a", "b", "c"}, "abc"},
    };
    for (const auto& c : cases) {
        const TestError error("Test", 1, c.messageTemplate, c.arguments);
        EXPECT_EQ(error.Message(), c.expected) << c.messageTemplate;
        // Asking for the message must not use up the template or the arguments.
        EXPECT_EQ(error.Message(), c.expected) << "composing twice";
        EXPECT_EQ(error.MessageTemplate(), c.messageTemplate);
        EXPECT_EQ(ArgumentsOf(error), c.arguments);
    }
}

TEST(ErrorArguments, NoneGivesNullAndZero)
{
    const TestError error("Test", 7, "Close failed", {});
    EXPECT_EQ(error.Arguments().first, nullptr);
    EXPECT_EQ(error.Arguments().count, 0u);
    EXPECT_EQ(error.Category(), "Test");
    EXPECT_EQ(error.Code(), 7);
}

// Overwriting the source after the copy would expose strings or arguments shared between the two.
TEST(ErrorCopy, IsIndependentOfItsSource)
{
    TestError source("Test", 3, "%1 went wrong", {"it"});
    const TestError copy = source;
    source = TestError("Other", 9, "different", {});
    EXPECT_EQ(copy.Category(), "Test");
    EXPECT_EQ(copy.Code(), 3);
    EXPECT_EQ(copy.MessageTemplate(), "%1 went wrong");
    EXPECT_EQ(ArgumentsOf(copy), std::vector<std::string>{"it"});
    EXPECT_EQ(copy.Message(), "it went wrong");
    EXPECT_EQ(source.Message(), "different");
}

// The path is given with forward slashes and a parent reference but is reported in native form.
// Checking the copy as well shows that the fields added by the file error are carried along with
// those of the base.
TEST(FileError, CarriesNativePathAndSystemError)
{
    const Util::File::Error error(Util::Path("C:/dir/../file.txt"), 5, "Close failed", {}, 9, true);
    const Util::File::Error copy = error;
    for (const Util::File::Error* e : {&error, &copy}) {
        EXPECT_EQ(e->Category(), "File");
        EXPECT_EQ(e->Code(), 5);
        EXPECT_EQ(e->Message(), "Close failed");
        EXPECT_EQ(e->NativePath(), "C:\\file.txt");
        EXPECT_EQ(e->SystemError(), 9);
        EXPECT_TRUE(e->HasSystemError());
        EXPECT_TRUE(e->Details().empty());
    }
}

TEST(FileResult, AskingSuccessForItsErrorThrows)
{
    const Util::File::Result success = boost::outcome_v2::success();
    EXPECT_TRUE(success.has_value());
    EXPECT_THROW(static_cast<void>(success.error()), boost::outcome_v2::bad_result_access);

    const Util::File::Result failure = Util::File::Error(Util::Path("C:/x"), 5, "Close failed", {}, 9, true);
    EXPECT_TRUE(failure.has_failure());
    EXPECT_EQ(failure.error().NativePath(), "C:\\x");
}
