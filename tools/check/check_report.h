#pragma once
// check-core's report: one line per check (PASS, FAIL or WARN) and the counts for the last line.
#include <ostream>
#include <string>
#include <vector>

namespace HostTool {

class Report {
public:
    // earlierFailures: failures of the run that another process reported before this one started.
    explicit Report(std::ostream& out, int earlierFailures = 0) : out_(out), failures_(earlierFailures) {}

    void pass(const std::string& check, const std::string& note = "")
    {
        out_ << "PASS " << check << (note.empty() ? "" : " (" + note + ")") << "\n";
    }
    void fail(const std::string& check, const std::string& reason)
    {
        out_ << "FAIL " << check << ": " << reason << "\n";
        ++failures_;
    }
    // What the module lets through but a host then gets wrong; does not fail the run.
    void warn(const std::string& check, const std::string& reason)
    {
        out_ << "WARN " << check << ": " << reason << "\n";
        ++warnings_;
    }
    // PASS when there are no problems, else one FAIL line with all of them.
    void verdict(const std::string& check, const std::vector<std::string>& problems, const std::string& note = "")
    {
        if (problems.empty()) {
            pass(check, note);
            return;
        }
        std::string joined;
        for (const std::string& problem : problems)
            joined += (joined.empty() ? "" : "; ") + problem;
        fail(check, joined);
    }
    int failures() const { return failures_; }
    int warnings() const { return warnings_; }

private:
    std::ostream& out_;
    int failures_;
    int warnings_ = 0;
};

}  // namespace HostTool
