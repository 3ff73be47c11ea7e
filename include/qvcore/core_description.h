#pragma once
// The describe request and the core's self-description it is answered with.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "qvcore/global_names_switch.h"
#include "qvcore/plain_record.h"
#include "qvcore/text_field.h"

namespace qvcore {

inline constexpr uint32_t kCoreDescriptionSize = 9436;
inline constexpr uint32_t kAraFactoryDescriptionSize = 128;

// A text field of the description: NUL-terminated within its extent, which runs up to the next
// field the hook knows of.
struct DescriptionText {
    uint32_t offset;
    uint32_t extent;
};

// Byte offsets of the description fields the hook reads. The core writes them all when asked to
// describe itself, into a zeroed buffer (so 0 is every field's default); the module reads them for
// the life of the process. Every other byte is the core's.
namespace DescriptionField {
inline constexpr DescriptionText VendorName{0, 576};
inline constexpr DescriptionText ProductName{576, 64};  // used in window class and bus names
inline constexpr DescriptionText LegacyStateText{640, 64};
inline constexpr DescriptionText PluginName{704, 256};
inline constexpr uint32_t OffersAra = 960;              // nonzero: the ARA entry points bind
inline constexpr uint32_t AraFactoryDescription = 964;  // 128 bytes handed to ARA hosts as is
inline constexpr DescriptionText VersionText{1092, 64};
inline constexpr uint32_t ProductVersion = 1156;      // ProductVersionNumber (product_version.h)
inline constexpr uint32_t StateLayoutId = 1164;       // stored in the header of every saved state
inline constexpr uint32_t StateLayoutVersion = 1168;  // a state saved under another goes back raw
inline constexpr uint32_t SeparateController = 1172;  // nonzero: the edit controller hosts show parameters on
inline constexpr uint32_t Instrument = 1180;
inline constexpr uint32_t EffectTakesMidi = 1184;
inline constexpr uint32_t AuxInputCount = 1188;   // side-chain inputs, at most kMaxProcessBuses
inline constexpr uint32_t AuxOutputCount = 1192;  // an instrument's extra stereo outputs, likewise
inline constexpr uint32_t AuxInputsAsOneChannel = 1196;
// Flags offering one main channel layout each.
inline constexpr uint32_t MonoLayout = 1200;
inline constexpr uint32_t MonoToStereoLayout = 1204;
inline constexpr uint32_t StereoLayout = 1208;
inline constexpr uint32_t LrcLayout = 1212;
inline constexpr uint32_t LrsLayout = 1216;
inline constexpr uint32_t LrcsLayout = 1220;
inline constexpr uint32_t QuadLayout = 1224;
inline constexpr uint32_t Surround50Layout = 1228;
inline constexpr uint32_t Surround51Layout = 1232;
inline constexpr uint32_t Surround70Layout = 1236;
inline constexpr uint32_t Surround70SddsLayout = 1240;
inline constexpr uint32_t Surround71Layout = 1244;
inline constexpr uint32_t Surround91Layout = 1248;
inline constexpr uint32_t Surround702Layout = 1252;
inline constexpr uint32_t Surround71SddsLayout = 1256;
inline constexpr uint32_t EditorResizable = 1288;
inline constexpr uint32_t NoEditor = 1292;  // nonzero: no view, so hosts show their own parameter panel
inline constexpr uint32_t LogarithmicCurves = 1296;
inline constexpr uint32_t NksMode = 1300;
inline constexpr uint32_t DefaultChannelFormat = 1304;  // the code of an offered layout
inline constexpr uint32_t SurroundInEveryHost = 1372;
inline constexpr uint32_t DefaultEditorWidth = 1380;
inline constexpr uint32_t DefaultEditorHeight = 1384;
inline constexpr DescriptionText MutexNamePart{2420, 1140};
inline constexpr uint32_t ClassCode = 3560;  // with the identifier name, makes the class identifiers
inline constexpr uint32_t SubcategoryMask = 3564;  // SubcategoryBit flags (subcategory_mask.h)
inline constexpr DescriptionText IdentifierName{3568, kCoreDescriptionSize - 3568};
}  // namespace DescriptionField

// The 9436 bytes the core writes for one plug-in format code. Read only at fixed offsets; texts
// never past their field, whatever the core left in it.
struct CoreDescription {
    uint8_t bytes[kCoreDescriptionSize];

    std::string_view text(DescriptionText field) const
    {
        const char* start = reinterpret_cast<const char*>(bytes + field.offset);
        const void* nul = std::memchr(start, 0, field.extent);
        return {start, nul ? static_cast<size_t>(static_cast<const char*>(nul) - start) : field.extent};
    }
    int32_t int32At(uint32_t offset) const { return read<int32_t>(offset); }
    uint32_t uint32At(uint32_t offset) const { return read<uint32_t>(offset); }

    std::string_view vendorName() const { return text(DescriptionField::VendorName); }
    std::string_view productName() const { return text(DescriptionField::ProductName); }
    std::string_view legacyStateText() const { return text(DescriptionField::LegacyStateText); }
    std::string_view pluginName() const { return text(DescriptionField::PluginName); }
    bool offersAra() const { return int32At(DescriptionField::OffersAra) != 0; }
    std::array<uint8_t, kAraFactoryDescriptionSize> araFactoryDescription() const
    {
        std::array<uint8_t, kAraFactoryDescriptionSize> block;
        std::memcpy(block.data(), bytes + DescriptionField::AraFactoryDescription, block.size());
        return block;
    }
    std::string_view versionText() const { return text(DescriptionField::VersionText); }
    uint32_t productVersion() const { return uint32At(DescriptionField::ProductVersion); }
    uint32_t stateLayoutId() const { return uint32At(DescriptionField::StateLayoutId); }
    uint32_t stateLayoutVersion() const { return uint32At(DescriptionField::StateLayoutVersion); }
    bool hasSeparateController() const { return int32At(DescriptionField::SeparateController) != 0; }
    bool isInstrument() const { return int32At(DescriptionField::Instrument) != 0; }
    bool effectTakesMidi() const { return int32At(DescriptionField::EffectTakesMidi) != 0; }
    uint32_t auxInputCount() const { return uint32At(DescriptionField::AuxInputCount); }
    uint32_t auxOutputCount() const { return uint32At(DescriptionField::AuxOutputCount); }
    bool auxInputsAsOneChannel() const { return int32At(DescriptionField::AuxInputsAsOneChannel) == 1; }
    bool layoutOffered(uint32_t layoutFlagOffset) const { return int32At(layoutFlagOffset) != 0; }
    bool editorResizable() const { return int32At(DescriptionField::EditorResizable) != 0; }
    bool hasEditor() const { return int32At(DescriptionField::NoEditor) == 0; }
    bool logarithmicCurves() const { return int32At(DescriptionField::LogarithmicCurves) != 0; }
    int32_t nksMode() const { return int32At(DescriptionField::NksMode); }
    int32_t defaultChannelFormat() const { return int32At(DescriptionField::DefaultChannelFormat); }
    bool surroundInEveryHost() const { return int32At(DescriptionField::SurroundInEveryHost) != 0; }
    int32_t defaultEditorWidth() const { return int32At(DescriptionField::DefaultEditorWidth); }
    int32_t defaultEditorHeight() const { return int32At(DescriptionField::DefaultEditorHeight); }
    std::string_view mutexNamePart() const { return text(DescriptionField::MutexNamePart); }
    uint32_t classCode() const { return uint32At(DescriptionField::ClassCode); }
    uint32_t subcategoryMask() const { return uint32At(DescriptionField::SubcategoryMask); }
    std::string_view identifierName() const { return text(DescriptionField::IdentifierName); }

    // Writers for whatever stands in for a core (test and demo cores). A text longer than its
    // field is cut so that its terminator still fits.
    void setText(DescriptionText field, std::string_view value)
    {
        const size_t length = value.size() < field.extent ? value.size() : field.extent - 1;
        std::memcpy(bytes + field.offset, value.data(), length);
        std::memset(bytes + field.offset + length, 0, field.extent - length);
    }
    void setInt32(uint32_t offset, int32_t value) { std::memcpy(bytes + offset, &value, sizeof value); }
    void setUint32(uint32_t offset, uint32_t value) { std::memcpy(bytes + offset, &value, sizeof value); }

private:
    template <typename Value>
    Value read(uint32_t offset) const
    {
        Value value;
        std::memcpy(&value, bytes + offset, sizeof value);
        return value;
    }
};
static_assert(sizeof(CoreDescription) == kCoreDescriptionSize);
static_assert(kIsPlainRecord<CoreDescription>);

// Fields must lie inside the record: the accessors rely on it.
namespace DescriptionField {
constexpr bool fits(DescriptionText field) { return field.extent > 0 && field.offset + field.extent <= kCoreDescriptionSize; }
static_assert(fits(VendorName) && fits(ProductName) && fits(LegacyStateText) && fits(PluginName) &&
              fits(VersionText) && fits(MutexNamePart) && fits(IdentifierName));
static_assert(AraFactoryDescription + kAraFactoryDescriptionSize <= VersionText.offset);
}  // namespace DescriptionField

// One entry of the description cache: the description and the byte telling whether the core
// gave one. An entry that is not valid carries nothing meaningful.
struct CachedCoreDescription {
    CoreDescription description;
    uint8_t valid;

    bool isValid() const { return valid != 0; }
};
static_assert(offsetof(CachedCoreDescription, valid) == kCoreDescriptionSize);
static_assert(kIsPlainRecord<CachedCoreDescription>);


// Record of CoreOpcode::Describe, zero-filled before use.
struct DescribeRequest {
    char coreConfig[kCoreConfigFieldSize];
    char shortName[kShortNameFieldSize];  // empty when there is none
    int32_t formatCode;                   // a PluginFormat
    uint8_t zero[4];
    CoreDescription* description;  // out: the zero-filled buffer the core fills
};
static_assert(offsetof(DescribeRequest, coreConfig) == 0);
static_assert(offsetof(DescribeRequest, shortName) == 1024);
static_assert(offsetof(DescribeRequest, formatCode) == 2048);
static_assert(offsetof(DescribeRequest, zero) == 2052);
static_assert(offsetof(DescribeRequest, description) == 2056);
static_assert(sizeof(DescribeRequest) == 2064);
static_assert(kIsPlainRecord<DescribeRequest>);

}  // namespace qvcore

// Kit 1.0's names without qvcore::, for a build that asks for no kit version.
#if QVCORE_GLOBAL_NAMES
using qvcore::DescriptionText;
using qvcore::CoreDescription;
using qvcore::CachedCoreDescription;
using qvcore::DescribeRequest;
using qvcore::kCoreDescriptionSize;
using qvcore::kAraFactoryDescriptionSize;
namespace DescriptionField = qvcore::DescriptionField;
#endif
