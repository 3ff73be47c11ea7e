/*
 * Compares two ModuleInfo structures, one read from a file and one taken from the running module,
 * and words each difference as a line. Module and factory fields come first, then the classes,
 * paired by identifier. Lines gather in a Differences object in the order of the checks, and
 * take() hands them over at the end.
 */
#include "module_info_compare.h"

#include <algorithm>

namespace HostTool {

namespace {

// A value as a difference line shows it: texts quoted, lists bracketed.
std::string Shown(const std::string& text) { return "\"" + text + "\""; }
// A string literal passed to Shown would land here, because the conversion from pointer to bool is
// preferred to building a std::string. Texts must therefore arrive as std::string.
std::string Shown(bool value) { return value ? "true" : "false"; }
std::string Shown(uint32_t value) { return std::to_string(value); }
std::string Shown(int32_t value) { return std::to_string(value); }
std::string Shown(const std::vector<std::string>& list)
{
    std::string text = "[";
    // The text is longer than the opening bracket from the second item on, so only then does a
    // comma go in: Fx and Delay become ["Fx", "Delay"].
    for (const std::string& item : list)
        text += (text.size() > 1 ? ", " : "") + Shown(item);
    return text + "]";
}

class Differences {
public:
    // Both values share one type T, which needs operator== and a Shown overload. Overloads for
    // built-in types must be declared above this class, since a template finds them only by the
    // lookup at its definition.
    template <typename T>
    void compare(const std::string& where, const char* key, const T& written, const T& running)
    {
        if (!(written == running))
            lines_.push_back(where + " \"" + key + "\": module info says " + Shown(written) + ", the module says " +
                             Shown(running));
    }
    void add(std::string line) { lines_.push_back(std::move(line)); }
    // Moves the lines out, so it is the last call on the object.
    std::vector<std::string> take() { return std::move(lines_); }

private:
    std::vector<std::string> lines_;
};

// Identifiers must be equal character for character. With duplicates the first one wins, and the
// pointer is valid only as long as the vector is unchanged.
const ModuleInfoClass* FindClass(const std::vector<ModuleInfoClass>& classes, const std::string& cid)
{
    const auto found =
        std::find_if(classes.begin(), classes.end(), [&](const ModuleInfoClass& item) { return item.cid == cid; });
    return found == classes.end() ? nullptr : &*found;
}

// An empty class vendor means the factory's, in module info written either way.
const std::string& ClassVendor(const ModuleInfoClass& item, const ModuleInfo& info)
{
    return item.vendor.empty() ? info.factory.vendor : item.vendor;
}

void CompareClass(Differences& differences, const ModuleInfo& writtenInfo, const ModuleInfoClass& written,
                  const ModuleInfo& runningInfo, const ModuleInfoClass& running)
{
    const std::string where = "class " + running.cid;
    differences.compare(where, "Category", written.category, running.category);
    differences.compare(where, "Name", written.name, running.name);
    // Each vendor is resolved against its own factory before comparing, so an empty class vendor
    // on one side agrees with the factory's name spelled out on the other.
    differences.compare(where, "Vendor", ClassVendor(written, writtenInfo), ClassVendor(running, runningInfo));
    differences.compare(where, "Version", written.version, running.version);
    differences.compare(where, "SDKVersion", written.sdkVersion, running.sdkVersion);
    differences.compare(where, "Sub Categories", written.subCategories, running.subCategories);
    differences.compare(where, "Class Flags", written.classFlags, running.classFlags);
    differences.compare(where, "Cardinality", written.cardinality, running.cardinality);
}

}  // namespace

std::vector<std::string> ModuleInfoDisagreements(const ModuleInfo& written, const ModuleInfo& running)
{
    Differences differences;
    differences.compare("module", "Name", written.name, running.name);
    const ModuleInfoFactory& a = written.factory;
    const ModuleInfoFactory& b = running.factory;
    differences.compare("factory", "Vendor", a.vendor, b.vendor);
    differences.compare("factory", "URL", a.url, b.url);
    differences.compare("factory", "E-Mail", a.email, b.email);
    differences.compare("factory", "Unicode", a.unicode, b.unicode);
    differences.compare("factory", "Classes Discardable", a.classesDiscardable, b.classesDiscardable);
    differences.compare("factory", "Component Non Discardable", a.componentNonDiscardable, b.componentNonDiscardable);
    // This pass compares the shared classes and the next one only looks for leftovers, so no pair
    // is reported twice. With A and B written and B and C running, B is compared, C is missing
    // from the module info, and A is not in the module.
    for (const ModuleInfoClass& item : running.classes) {
        if (const ModuleInfoClass* found = FindClass(written.classes, item.cid))
            CompareClass(differences, written, *found, running, item);
        else
            differences.add("class " + item.cid + " (" + Shown(item.name) + ") is missing from the module info");
    }
    for (const ModuleInfoClass& item : written.classes)
        if (!FindClass(running.classes, item.cid))
            differences.add("class " + item.cid + " (" + Shown(item.name) + ") of the module info is not in the module");
    return differences.take();
}

}  // namespace HostTool
