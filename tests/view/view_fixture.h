#pragma once
// A resizable 400 × 300 editor in a host the view treats like any other; the core also describes
// the product (format 2), which names the window class.
#include "setup_support/named_host.h"
#include "view_support/view_host.h"

namespace ViewTest {

inline constexpr int32_t kDefaultWidth = 400;
inline constexpr int32_t kDefaultHeight = 300;
inline constexpr uint32_t kProductVersion = 258;

inline qvcore::CoreDescription ResizableEditor()
{
    qvcore::CoreDescription description = BaseDescription();
    description.setInt32(qvcore::DescriptionField::DefaultEditorWidth, kDefaultWidth);
    description.setInt32(qvcore::DescriptionField::DefaultEditorHeight, kDefaultHeight);
    description.setInt32(qvcore::DescriptionField::EditorResizable, 1);
    return description;
}

inline qvcore::CoreDescription ProductDescription()
{
    qvcore::CoreDescription description{};
    description.setText(qvcore::DescriptionField::ProductName, "TestPlug");
    description.setUint32(qvcore::DescriptionField::ProductVersion, kProductVersion);
    return description;
}

class ViewInHost : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        UseProgramAsModule();
        describe();
        DescribeCoreOnce(ResizableEditor());
    }
    static void describe()
    {
        const qvcore::CoreDescription product = ProductDescription();
        Core().setDescription(static_cast<int32_t>(qvcore::PluginFormat::Vst), &product);
        const qvcore::CoreDescription editor = ResizableEditor();
        Core().setDescription(static_cast<int32_t>(qvcore::PluginFormat::Vst3), &editor);
    }

    void SetUp() override
    {
        ASSERT_NE(host.handle(), nullptr);
        ASSERT_EQ(component->initialize(&application), Steinberg::kResultOk);
        Core().clearJournal();
    }
    // Scripted record bytes would reach into the next test.
    void TearDown() override
    {
        component->terminate();
        Core().reset();
        describe();
    }

    // Attached to the host window, journal cleared afterwards.
    Steinberg::IPtr<VST3Editor> attachedView()
    {
        Steinberg::IPtr<VST3Editor> view = MakeView(component);
        EXPECT_EQ(view->attached(host.handle(), Steinberg::kPlatformTypeHWND), Steinberg::kResultOk);
        Core().clearJournal();
        return view;
    }

    SetupTest::NamedHost application{u"Test Host"};
    HostWindow host;
    Steinberg::IPtr<VST3Plugin> component = MakeComponent();
};

}  // namespace ViewTest
