/*
 * Drives the real webcam window against a local TPageServer. SetUp writes a fresh camera file into
 * a temporary directory, mapping clock numbers to working, blank, non-web, dropped, missing and
 * hanging addresses. The helpers poll with one shared cap. They wait on Qt signals only to avoid
 * spinning, and decide by state: the serialised page, the server's list of paths, or the last load
 * result. The tests check argument and title handling, the black page when nothing can be shown,
 * and CameraFailed on failing loads. They also check the layout after a resize, closing while a
 * load hangs, and the built program started as a separate process.
 */
#include "hostiletext.h"
#include "pageserver.h"
#include "webcamwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <unistd.h>

namespace {

// The browser reads these when it starts, after the test main has made the application, but the
// program sets them first thing, so the tests do the same.
const bool BrowserEnvironment = [] {
    // The browser sandbox is switched off only when the tests run as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    qputenv("QT_QUICK_BACKEND", "software");
    // SetUp asserts on this value, so every fixture test depends on the environment having been
    // set.
    return true;
}();

// Upper bound in milliseconds for every wait in these helpers and tests.
constexpr int LoadTimeoutMs = 20000;

// The current document, as the browser serialises it; empty when it does not answer in time.
QString PageHtml(QWebEngineView* aView)
{
    // Shared, because the answer may come after a wait that timed out.
    auto html = std::make_shared<std::optional<QString>>();
    // toHtml answers asynchronously, so the loop below pumps events until the callback fills the
    // optional or the cap passes.
    aView->page()->toHtml([html](const QString& aHtml) { *html = aHtml; });
    QElapsedTimer waited;
    waited.start();
    while (!html->has_value() && waited.elapsed() < LoadTimeoutMs)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // This is empty on timeout. A late callback still writes safely into the shared optional,
    // because the lambda keeps it alive.
    return html->value_or(QString());
}

// True once the browser has settled on the black page.
bool WaitForBlackPage(TfrmWebcam& aWindow)
{
    QSignalSpy finished(aWindow.WebBrowser(), &QWebEngineView::loadFinished);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < LoadTimeoutMs) {
        // The check runs before each wait, so a page that is already black returns at once.
        // Loading must also have stopped, so a black page that is about to be replaced does not
        // count.
        if (!aWindow.WebBrowser()->page()->isLoading()
            && PageHtml(aWindow.WebBrowser()).contains(QLatin1String(R"(bgcolor="black")")))
            return true;
        // This wakes on loadFinished or after 100 ms. The spy only shortens the wait, and its
        // recorded arguments are not used here.
        finished.wait(100);
    }
    return false;
}

// True once the server has been asked for aPath.
bool WaitForRequest(const TPageServer& aServer, const QString& aPath)
{
    QSignalSpy requested(&aServer, &TPageServer::Requested);
    QElapsedTimer waited;
    waited.start();
    // The server's list decides, not the spy, so a request that arrived before the spy was made
    // still counts.
    while (!aServer.RequestedPaths().contains(aPath) && waited.elapsed() < LoadTimeoutMs)
        requested.wait(100);
    return aServer.RequestedPaths().contains(aPath);
}

// True once a load has finished well.
bool WaitForGoodLoad(QWebEngineView* aView)
{
    QSignalSpy finished(aView, &QWebEngineView::loadFinished);
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < LoadTimeoutMs) {
        // Only the ok flag of the latest load counts, so a failed load followed by a good one
        // passes. Loads that finished before the spy existed are not seen.
        if (!finished.isEmpty() && finished.last().at(0).toBool())
            return true;
        finished.wait(100);
    }
    return false;
}

class WebcamWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BrowserEnvironment);
        ASSERT_TRUE(mDir.isValid());
        ASSERT_TRUE(mServer.isListening());
        // The file maps clocks 2 and 3 to working pages, 5 to blanks, 6 to a file address, 7 to a
        // dropped connection, 8 to a 404 and 9 to no answer. Clock 4 has no key.
        WriteCameraFile("[cameras]\r\n"
                        "clock2=" + mServer.Url("/clock2").toEncoded() + "\r\n"
                        "clock3=" + mServer.Url("/clock3").toEncoded() + "\r\n"
                        "clock5=  \r\n"
                        "clock6=file:///etc/passwd\r\n"
                        "clock7=" + mServer.Url("/broken").toEncoded() + "\r\n"
                        "clock8=" + mServer.Url("/missing").toEncoded() + "\r\n"
                        "clock9=" + mServer.Url("/stall").toEncoded() + "\r\n");
    }

    void WriteCameraFile(const QByteArray& aText)
    {
        QFile file(CameraFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(aText);
    }

    QString CameraFile() const { return mDir.filePath(QStringLiteral("cameras.ini")); }

    std::unique_ptr<TfrmWebcam> MakeWindow(const QStringList& aArguments)
    {
        return std::make_unique<TfrmWebcam>(aArguments, CameraFile());
    }

    QTemporaryDir mDir;
    TPageServer mServer;
};

TEST_F(WebcamWindow, ShowsTheDescriptionAndThePageOfTheClock)
{
    auto window = MakeWindow({"3", "2", "Lota de Matosinhos"});
    window->show();

    EXPECT_EQ(window->ClockDescription()->text(), QStringLiteral("Lota de Matosinhos"));
    // This is checked before any wait, so the address is settled while the window is built and
    // shown.
    EXPECT_EQ(window->CameraUrl(), mServer.Url("/clock3"));
    ASSERT_TRUE(WaitForGoodLoad(window->WebBrowser()));
    EXPECT_EQ(window->WebBrowser()->title(), QStringLiteral("Camera 3"));
    EXPECT_EQ(window->WebBrowser()->url(), mServer.Url("/clock3"));
    // Exactly one request, so the page is fetched once and nothing else is asked for.
    EXPECT_EQ(mServer.RequestedPaths(), QStringList{QStringLiteral("/clock3")});
}

TEST_F(WebcamWindow, AHallsDescriptionShowsAsTheCharactersItIs)
{
    for (const QString& text : HostileTexts()) {
        // Clock 5 has a blank address, so no page is loaded while each text is checked as the
        // label, the title suffix and in a rendered grab.
        auto window = MakeWindow({"5", "2", text});
        window->show();
        EXPECT_EQ(window->ClockDescription()->text(), text);
        EXPECT_EQ(window->windowTitle(), QStringLiteral("Quaylook - ") + text);
        EXPECT_EQ(LabelsNotPlain(window.get()), QStringList());
        EXPECT_FALSE(window->grab().isNull());
    }
}

TEST_F(WebcamWindow, WithoutAHallTheTitleIsTheProgramsName)
{
    // With clock 0 and an empty description, the title carries no separator or suffix.
    auto window = MakeWindow({"0", "2", ""});
    window->show();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Quaylook"));
    EXPECT_TRUE(window->ClockDescription()->text().isEmpty());
}

TEST_F(WebcamWindow, LeavesTheBlackPageWhenThereIsNothingToShow)
{
    const struct
    {
        const char* Why;
        QStringList Arguments;
        bool MissingFile;
        QString Description;
    } cases[] = {
        {"no arguments", {}, false, ""},
        {"clock 0", {"0", "3", "Lota de Peniche"}, false, "Lota de Peniche"},
        {"clock not a number", {"abc"}, false, ""},
        {"blank address", {"5", "1"}, false, ""},
        {"no key", {"4"}, false, ""},
        {"file address", {"6"}, false, ""},
        {"missing camera file", {"3"}, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Why);
        // Only the last row removes the file, so the earlier rows still read it. The next test
        // writes it again in SetUp.
        if (c.MissingFile)
            QFile::remove(CameraFile());
        auto window = MakeWindow(c.Arguments);
        window->show();
        EXPECT_TRUE(window->CameraUrl().isEmpty());
        EXPECT_TRUE(WaitForBlackPage(*window));
        EXPECT_EQ(window->ClockDescription()->text(), c.Description);
    }
    // None of these rows may reach the server at all, not even to fetch a page that is later
    // blanked.
    EXPECT_TRUE(mServer.RequestedPaths().isEmpty());
}

TEST_F(WebcamWindow, AFailingPageBecomesBlackWithoutAMessage)
{
    // Clock 7 drops the connection and clock 8 answers 404. The window starts with no camera and
    // is then asked for one directly.
    for (const int clockNr : {7, 8}) {
        SCOPED_TRACE(clockNr);
        auto window = MakeWindow({});
        window->show();
        QSignalSpy failed(window.get(), &TfrmWebcam::CameraFailed);
        window->ShowCamera(clockNr);
        ASSERT_TRUE(failed.wait(LoadTimeoutMs));
        EXPECT_TRUE(WaitForBlackPage(*window));
        EXPECT_TRUE(window->CameraUrl().isEmpty());
        // The window must still be the only top-level widget, so no message box or dialog was
        // opened.
        EXPECT_EQ(QApplication::topLevelWidgets(), QWidgetList{window.get()});
    }
}

TEST_F(WebcamWindow, ResizingGrowsTheBrowserAndKeepsTheButtonBottomRight)
{
    auto window = MakeWindow({});
    window->show();
    // The arithmetic below relies on the design size being 483 by 443. Growing to 800 by 600 adds
    // 317 in width and 157 in height. The browser panel gains both, the description only the
    // width, and the close button keeps its size and its distance to the bottom-right corner.
    ASSERT_EQ(window->size(), TfrmWebcam::DesignSize);
    const QSize browser = window->BrowserPanel()->size();
    const auto distanceToCorner = [&] {
        const QRect button(window->CloseButton()->mapTo(window.get(), QPoint(0, 0)), window->CloseButton()->size());
        // QRect's right and bottom are the last pixel inside, so the distance is one more than the
        // gap.
        return QPoint(window->width() - button.right(), window->height() - button.bottom());
    };
    const QPoint corner = distanceToCorner();
    const int descriptionWidth = window->ClockDescription()->width();

    window->resize(800, 600);
    EXPECT_EQ(window->BrowserPanel()->size(), browser + QSize(800 - 483, 600 - 443));
    EXPECT_EQ(window->WebBrowser()->size(), window->BrowserPanel()->size());
    EXPECT_EQ(window->ClockDescription()->width(), descriptionWidth + 800 - 483);
    EXPECT_EQ(distanceToCorner(), corner);
    EXPECT_EQ(window->CloseButton()->size(), QSize(119, 35));
}

TEST_F(WebcamWindow, FecharClosesTheWindowWhileThePageLoads)
{
    auto window = MakeWindow({"9"});
    window->show();
    // The server never answers /stall, so the page is still loading when the button is clicked.
    ASSERT_TRUE(WaitForRequest(mServer, QStringLiteral("/stall")));
    EXPECT_TRUE(window->WebBrowser()->page()->isLoading());
    EXPECT_EQ(window->CloseButton()->text(), QStringLiteral("FECHAR"));

    // Closing the last window must end the program's event loop; a guard ends it otherwise.
    QTimer::singleShot(0, window->CloseButton(), [&] { QTest::mouseClick(window->CloseButton(), Qt::LeftButton); });
    // This guard ends the event loop with 1 if closing the window did not end it first.
    QTimer::singleShot(LoadTimeoutMs, qApp, [] { QCoreApplication::exit(1); });
    // The queued click runs inside exec, so exec returning 0 shows that closing the last window
    // ended the loop.
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(window->isVisible());
    // Closing also clears the camera address, even though the load never finished.
    EXPECT_TRUE(window->CameraUrl().isEmpty());
    // The window is destroyed here, while the fixture's server and directory still exist.
    window.reset();
}

// The program itself: the command line and the data folder reach the window.
TEST_F(WebcamWindow, TheProgramShowsTheCameraOfItsFirstArgument)
{
    QTemporaryDir dataHome;
    // The copied file reaches the program only through XDG_DATA_HOME, which is set below, under
    // this folder name.
    ASSERT_TRUE(QDir(dataHome.path()).mkpath(QStringLiteral("OrvoFarbidBrel")));
    ASSERT_TRUE(QFile::copy(CameraFile(), dataHome.filePath(QStringLiteral("OrvoFarbidBrel/cameras.ini"))));

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), dataHome.path());
    // The offscreen platform lets the program start without a display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QUAYLOOK_PROGRAM), {"2", "3", "Lota de Aveiro"});
    ASSERT_TRUE(program.waitForStarted());
    // A request for clock 2's page shows that both the first argument and the data folder arrived.
    // The process is then killed, because it would otherwise keep running.
    EXPECT_TRUE(WaitForRequest(mServer, QStringLiteral("/clock2")));
    program.kill();
    program.waitForFinished();
}

} // namespace
