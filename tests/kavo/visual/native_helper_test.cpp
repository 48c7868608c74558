// The update dialogs headless: each one answers its default at once and says so in the log.

#include "engine/platform/PreferenceStore.h"
#include "kavo/interface/CanvasProgressBar.h"
#include "kavo/visual/NativeHelper.h"
#include "support/Headless.h"

namespace {

using KavoUtils::Visual::Native::Helpers::NativeHelper;

class NativeHelperTest : public kavotest::HeadlessTest {};

TEST_F(NativeHelperTest, DialogsAnswerTheirDefaultHeadless) {
    auto& helper = NativeHelper::Instance();
    EXPECT_TRUE(helper.ShowYesNoDialog("Descarc acum?", "Actualizare"));
    helper.ShowErrorDialog("Nu se poate", "Eroare");
    EXPECT_TRUE(console.contains("MESSAGE_BOX: Eroare: Nu se poate"));

    bool checked = true;
    EXPECT_TRUE(helper.ShowYesNoMessageBoxWithCheckbox("UPDATE", 7 * 24 * 3600, "Actualizare",
                                                       "O versiune noua", "Descarc?", "Nu mai intreba 7 zile",
                                                       checked));
    EXPECT_FALSE(checked);

    // A remembered "don't ask" answers No without asking while it is valid.
    engine::PreferenceStore::setString("NATIVE_QUESTION_UPDATE", std::to_string(time(nullptr) + 3600));
    console.clear();
    EXPECT_FALSE(
        helper.ShowYesNoMessageBoxWithCheckbox("UPDATE", 3600, "Actualizare", "i", "c", "x", checked));
    EXPECT_TRUE(checked);
    EXPECT_FALSE(console.contains("MESSAGE_BOX"));
    engine::PreferenceStore::setString("NATIVE_QUESTION_UPDATE", "5");  // long expired
    EXPECT_TRUE(
        helper.ShowYesNoMessageBoxWithCheckbox("UPDATE", 3600, "Actualizare", "i", "c", "x", checked));
    EXPECT_FALSE(engine::PreferenceStore::hasKey("NATIVE_QUESTION_UPDATE"));

    // Before the application installs its panel, a download still gets a window, an unseen one.
    NativeHelper::setProgressBarMaker(nullptr);
    EXPECT_FALSE(helper.ShowProgressBar("Descarc", 1000)->IsShowing());
    EXPECT_EQ(console.count(engine::LogType::Error, "no progress window is installed"), 1);

    KavoUtils::Visual::Native::CanvasProgressBar::install();
    auto bar = helper.ShowProgressBar("Descarc", 1000);
    ASSERT_TRUE(bar->IsShowing());
    for (int v = 0; v <= 1000; v += 5) bar->UpdateProgress(v);
    EXPECT_EQ(console.count(engine::LogType::Log, "PROGRESS: Descarc: "), 11);
    bar->Close();
    EXPECT_FALSE(bar->IsShowing());
    EXPECT_EQ(helper.GetProgressBarInstance(), bar);
}

}  // namespace
