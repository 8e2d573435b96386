// The main window's clock wall at the sizes buyers' screens have, in each language, with one to
// four frames: nothing of a frame lies outside it or on a sibling, and every text fits its field.
// Run once as it is and once with QT_SCALE_FACTOR=2 (tests/ui/CMakeLists.txt).
#include "clockframe.h"
#include "clockwall.h"
#include "mainwindow.h"
#include "uitestsupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLayout>

#include <memory>

namespace {

// Where a screen of that size leaves room for the window under its title bar.
struct TScreenCase
{
    // Label used in the trace of the layout test.
    const char* Name;
    // Room left under the title bar: each height is the screen's minus 30, for example 768 - 30 =
    // 738.
    QSize Client;
};
// "smallest" is {0, 0}, which the resize expands to the window's minimum size hint. "tall" is
// narrower than it is high.
constexpr TScreenCase Screens[] = {
    {"smallest", {0, 0}},          {"1024x768", {1024, 738}},    {"1280x1024", {1280, 994}},
    {"1920x1080", {1920, 1050}},   {"3840x2160", {3840, 2130}},  {"tall", {926, 1400}},
};

class ClockWallLayout : public UiTest
{
protected:
    void SetUp() override
    {
        UiTest::SetUp();
        // After this line fake must point at the window's engine, since it is dereferenced next.
        window = std::make_unique<TfrmMain>(FakeEngineWindowOptions(fake));
        fake->LoggedIn = true;
    }

    // A lot with the longest texts a hall sends in practice, and eight sub-buyers.
    void ShowBusyClock(TClockFrame* aFrame, int aClockNr)
    {
        // Clock aClockNr is filled with the longest texts, seven sub-numbers and a four-digit
        // buyer, so the fit checks meet the widest values.
        TClockInfo& clock = fake->Clock(aClockNr);
        clock.Active = true;
        clock.BuyerID = "4121";
        clock.Subnumbers = "4122|4123|4124|4125|4126|4127|4128";
        clock.LotNumber = 9876;
        clock.BoxesToSell = 999;
        clock.Weight = 25.5;
        clock.WeightTotal = 24999.5;
        clock.Vessel = "NOVA ESPERANCA";
        clock.Species = "CARAPAU";
        clock.Size = "T4";
        clock.Quality = "E";
        clock.Presentation = "INTEIRO";
        clock.StartPrice = 12345;
        for (auto& next : clock.NextLots)
            next = "9877 CARAPAU T4 E 999 24999.5";
        // The tile is dropped only when the frame doesn't already show this clock, so the helper
        // can be called again on each pass of a loop. A failed ASSERT here leaves only this
        // helper.
        if (aFrame->GetClockNr() != aClockNr) {
            ASSERT_TRUE(DropClockTile(*aFrame, aClockNr));
        }
        // Results are sent after the drop so they reach the frame now showing the clock.
        fake->NotifyClock(aClockNr, NotifyCode::BuyerNumber, 4121);
        fake->NotifyClock(aClockNr, NotifyCode::BoxesBought, 999);
        fake->NotifyClock(aClockNr, NotifyCode::BuyerType, QStringLiteral("A"));
    }

    FakeClockEngine* fake = nullptr;
    std::unique_ptr<TfrmMain> window;
};

QString NameOf(const QWidget* aWidget)
{
    // Widgets with no object name are reported by class name.
    return aWidget->objectName().isEmpty() ? QString::fromLatin1(aWidget->metaObject()->className())
                                           : aWidget->objectName();
}

// Overlays drawn over other parts on purpose while they are shown; tests of their own cover them.
bool IsOverlay(const QWidget* aWidget)
{
    static const QStringList overlays{QStringLiteral("pnlNotice"), QStringLiteral("EdEnterAmount"),
                                      QStringLiteral("NoticeLine1")};
    // Top-level windows are skipped because their geometry is not in the parent's coordinates.
    return overlays.contains(aWidget->objectName()) || aWidget->isWindow();
}

// Every fault in aParent's visible children, and theirs, as "path: what".
void FindFaults(const QWidget* aParent, const QString& aPath, QStringList& aFaults)
{
    // Only shown, non-overlay children are gathered first, so the overlap check compares visible
    // siblings only.
    QList<const QWidget*> shown;
    for (const QObject* object : aParent->children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child && child->isVisible() && !IsOverlay(child))
            shown.append(child);
    }
    for (qsizetype i = 0; i < shown.size(); ++i) {
        const QWidget* child = shown[i];
        const QString path = aPath + QLatin1Char('/') + NameOf(child);
        // geometry() is in the parent's coordinates and must lie wholly within the parent's rect.
        if (!aParent->rect().contains(child->geometry()))
            aFaults << path + QStringLiteral(": outside its parent");
        // Starting j at i + 1 checks each pair once, so an overlap is reported on one of the two
        // only.
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            if (child->geometry().intersects(shown[j]->geometry()))
                aFaults << path + QStringLiteral(": on ") + NameOf(shown[j]);
        }
        if (const auto* label = qobject_cast<const QLabel*>(child); label && !label->wordWrap()) {
            // The label's horizontal margin is taken off both sides of its contents rect. Height
            // is allowed 2 pixels of slack.
            const QRect room = label->contentsRect().marginsRemoved(QMargins(label->margin(), 0, label->margin(), 0));
            const QFontMetrics metrics = label->fontMetrics();
            // Blanks that only right-align a value may fall off its edge.
            if (metrics.horizontalAdvance(label->text().trimmed()) > room.width() || metrics.height() > room.height() + 2)
                aFaults << path + QStringLiteral(": \"%1\" does not fit").arg(label->text());
        }
        // Buttons without text are skipped. A text wider than the whole button is a fault.
        if (const auto* button = qobject_cast<const QAbstractButton*>(child); button && !button->text().isEmpty()) {
            if (button->fontMetrics().horizontalAdvance(button->text()) > button->width())
                aFaults << path + QStringLiteral(": \"%1\" does not fit").arg(button->text());
        }
        // The recursion extends the path, so a fault reads like "frmMain/.../name: what".
        FindFaults(child, path, aFaults);
    }
}

// Every frame count from 1 to MaxFrames, each of three languages and every screen case is checked.
// Each frame shows a busy clock numbered frame + 1.
TEST_F(ClockWallLayout, EveryFrameIsWholeAtEverySizeInEveryLanguage)
{
    for (int count = 1; count <= TClockWall::MaxFrames; ++count) {
        window->SetClockFrameCount(count);
        for (int frame = 0; frame < count; ++frame)
            ShowBusyClock(window->ClockFrame(frame), frame + 1);
        for (const int language : {LanguageIndex::Portuguese, LanguageIndex::English, LanguageIndex::Dutch}) {
            fake->SetLanguage(language);
            for (const TScreenCase& screen : Screens) {
                // The window is never smaller than its minimum size hint, so the smallest case
                // tests exactly that minimum.
                window->resize(screen.Client.expandedTo(window->minimumSizeHint()));
                window->show();
                // Events are processed so that the resize and show have laid the window out before
                // it is measured.
                QCoreApplication::processEvents();
                SCOPED_TRACE(QStringLiteral("%1 frames, language %2, %3 (%4x%5)")
                                 .arg(count)
                                 .arg(language)
                                 .arg(QLatin1String(screen.Name))
                                 .arg(window->width())
                                 .arg(window->height())
                                 .toStdString());
                QStringList faults;
                FindFaults(window.get(), QStringLiteral("frmMain"), faults);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
                // Beyond the fault list, exactly count frames must be shown, each at least
                // TClockFrame::MinimumSize.
                const QList<TClockFrame*> frames = window->ClockWall()->ShownFrames();
                ASSERT_EQ(frames.size(), count);
                for (TClockFrame* frame : frames) {
                    EXPECT_TRUE(frame->isVisible());
                    EXPECT_GE(frame->width(), TClockFrame::MinimumSize.width());
                    EXPECT_GE(frame->height(), TClockFrame::MinimumSize.height());
                }
            }
        }
    }
}

// The minimum size hint for 2 frames must fit 1024x738 and the one for 4 frames must fit 1280x994,
// the client areas from the Screens table.
TEST_F(ClockWallLayout, TwoFramesFitTheSmallestScreenAndFourFitAnOfficeScreen)
{
    // What a 1024x768 screen and a 1280x1024 one leave under the title bar.
    window->SetClockFrameCount(2);
    QCoreApplication::processEvents();
    const QSize two = window->minimumSizeHint();
    EXPECT_LE(two.width(), 1024);
    EXPECT_LE(two.height(), 738);
    window->SetClockFrameCount(4);
    QCoreApplication::processEvents();
    const QSize four = window->minimumSizeHint();
    EXPECT_LE(four.width(), 1280);
    EXPECT_LE(four.height(), 994);
}

// Arrange returns rows by columns. In a 910x740 area, 3 frames go 2x2. In 910x500, 4 frames fit
// neither way, and 2x2 is chosen as the one that needs the least extra room.
TEST_F(ClockWallLayout, FramesGoSideBySideOrTwoByTwoAsTheWindowAllows)
{
    using TArrangement = TClockWall::TArrangement;
    const QSize minimum = TClockFrame::MinimumSize;
    const QSize natural = TClockFrame::NaturalSize;
    struct TCase
    {
        int Count;
        QSize Area;
        TArrangement Expected;
    };
    const TCase cases[] = {
        {1, {500, 400}, {1, 1}},    {2, {910, 400}, {1, 2}},   {2, {910, 1200}, {1, 2}},
        {3, {1900, 500}, {1, 3}},   {3, {910, 740}, {2, 2}},   {4, {1900, 420}, {1, 4}},
        {4, {1900, 900}, {2, 2}},   {4, {3800, 1800}, {2, 2}}, {4, {3800, 500}, {1, 4}},
        // Too small for either: the one that needs the least more room.
        {4, {910, 500}, {2, 2}},
    };
    for (const TCase& test : cases) {
        const TArrangement got = TClockWall::Arrange(test.Count, test.Area, minimum, natural);
        EXPECT_EQ(got, test.Expected) << test.Count << " frames in " << test.Area.width() << "x" << test.Area.height()
                                      << ": " << got.Rows << "x" << got.Columns;
    }
}

// ScaleFor never goes below 1.0 and is capped at 3.0. For 918x500 the height limits it to 1.125,
// though the width would allow 2.0.
TEST_F(ClockWallLayout, TheTextsGrowWithTheFrameAndNeverShrinkBelowTheirDrawnSize)
{
    EXPECT_EQ(TClockFrame::ScaleFor({300, 200}), 1.0);
    EXPECT_EQ(TClockFrame::ScaleFor(TClockFrame::NaturalSize), 1.0);
    EXPECT_EQ(TClockFrame::ScaleFor({918, 804}), 2.0);
    EXPECT_EQ(TClockFrame::ScaleFor({918, 500}), 1.125); // the height decides
    EXPECT_EQ(TClockFrame::ScaleFor({5000, 5000}), 3.0);

    window->SetClockFrameCount(1);
    ShowBusyClock(window->Clock1(), 1);
    // At 1920x1050 a single frame grows past scale 1.5 and its fonts grow with it. At the window's
    // minimum size it returns to 1.0, with the lot number at 16 px.
    window->resize(1920, 1050);
    window->show();
    QCoreApplication::processEvents();
    TClockFrame* frame = window->Clock1();
    EXPECT_GT(frame->Scale(), 1.5);
    EXPECT_GT(frame->Price()->font().pixelSize(), 60);
    EXPECT_GT(frame->LotNumber()->font().pixelSize(), 24);
    window->resize(window->minimumSizeHint());
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->Scale(), 1.0);
    EXPECT_EQ(frame->LotNumber()->font().pixelSize(), 16);
}

// Four frames show clocks 3 to 6, and Tab goes round them in frame order: 4, 5, 6, then back to 3.
TEST_F(ClockWallLayout, AFrameThatGoesHandsTheCurrentClockOnAndTabVisitsOnlyShownFrames)
{
    window->SetClockFrameCount(4);
    for (int frame = 0; frame < 4; ++frame)
        ShowBusyClock(window->ClockFrame(frame), frame + 3);
    window->show();
    QCoreApplication::processEvents();
    // Tab goes round the four frames in order.
    fake->ActivateClock(3, nullptr);
    for (const int expected : {4, 5, 6, 3}) {
        window->acTabExecute();
        EXPECT_EQ(fake->CurrentClock(), expected);
    }
    fake->ActivateClock(6, nullptr);
    ASSERT_TRUE(window->ClockFrame(3)->IsCurrent());
    // Frame 4 holds current clock 6. Going to two frames moves clock 6 into frame 1 and keeps it
    // current. Tab then alternates between frame 2's clock 4 and clock 6.
    window->SetClockFrameCount(2);
    // The fourth frame's clock is now the first frame's, and still the one the keys buy at.
    EXPECT_FALSE(window->ClockFrame(3)->isVisible());
    EXPECT_EQ(window->ClockFrame(3)->GetClockNr(), 0);
    EXPECT_EQ(window->Clock1()->GetClockNr(), 6);
    EXPECT_EQ(fake->CurrentClock(), 6);
    EXPECT_TRUE(window->Clock1()->IsCurrent());
    window->acTabExecute();
    EXPECT_EQ(fake->CurrentClock(), 4);
    window->acTabExecute();
    EXPECT_EQ(fake->CurrentClock(), 6);
}

} // namespace
