/*
 * Builds the simulator's HTML pages as strings. Each public function escapes the scenario's texts
 * into a body, and Page wraps it in a shared document shell and style sheet.
 */
#include "simpages.h"

namespace {

QByteArray Page(const QByteArray& aTitle, const QByteArray& aBody, const QByteArray& aHead = {})
{
    // aHead is inserted unescaped, so only markup built here belongs in it, such as the webcam
    // page's refresh tag.
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + SimHtmlEscape(aTitle) + "</title>" + aHead
           + "<style>body{background:#000;color:#fff;font-family:Arial,sans-serif;margin:2em}"
             "h1{color:#ffd700}a{color:#ffd700}.clock{font-size:1.4em;border:2px solid #ffd700;padding:.6em;"
             "margin:.6em 0}</style></head><body>"
           + aBody + "</body></html>\n";
}

} // namespace

QByteArray SimHtmlEscape(const QByteArray& aLatin1)
{
    // Scenario texts are Latin-1; the page is UTF-8.
    return QString::fromLatin1(aLatin1).toHtmlEscaped().toUtf8();
}

QByteArray SimNewsletterPage(const TSimScenario& aScenario, const QByteArray& aWebcamBase)
{
    QByteArray body = "<h1>" + SimHtmlEscape(aScenario.NewsletterTitle) + "</h1><p>"
                      + SimHtmlEscape(aScenario.NewsletterText) + "</p><h2>Halls</h2><ul>";
    for (const TSimHall& hall : aScenario.Halls)
        body += "<li><a href=\"" + aWebcamBase + QByteArray(hall.ID).toPercentEncoding() + "\">"
                + SimHtmlEscape(hall.Name) + "</a></li>";
    return Page(aScenario.NewsletterTitle, body + "</ul>");
}

QByteArray SimWebcamPage(const TSimScenario& aScenario, const QByteArray& aHallID, const QList<TSimHallView>& aViews)
{
    const TSimHall* hall = aScenario.FindHall(aHallID);
    // The HTTP route turns this empty result into a 404.
    if (!hall)
        return {};
    QByteArray body = "<h1>" + SimHtmlEscape(hall->Name) + "</h1>";
    for (const TSimHallView& view : aViews)
        body += "<div class=\"clock\">" + SimHtmlEscape(view.ClockLine.isEmpty() ? "-" : view.ClockLine) + "</div>";
    return Page(hall->Name, body, "<meta http-equiv=\"refresh\" content=\"1\">");
}
