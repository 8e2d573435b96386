#include "loginwindow.h"
#include "accessiblenames.h"

#include "versioninfo.h"
#include "notifyvalue.h"
#include "plaintext.h"
#include "uilanguage.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr char LoginContext[] = "TfrmLogin";
constexpr QSize LoginSize{571, 329};
constexpr QSize LogoSize{145, 66};

// The program's mark: its name in yellow over a falling line, the price of a clock auction.
QPixmap LogoPicture()
{
    // The logo is painted when the window is built, so it needs no image resource; the yellow line
    // runs from top left to bottom right across the 145 by 66 picture, under the centred name.
    QPixmap picture(LogoSize);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(255, 255, 0), 3));
    painter.drawLine(QPoint(8, 12), QPoint(137, 54));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, LogoSize.width(), LogoSize.height()), Qt::AlignCenter, QStringLiteral("Quaydesk"));
    return picture;
}

QLabel* Caption(QWidget* aParent, const char* aName)
{
    auto* label = PlainText::NewLabel(aParent);
    label->setObjectName(QString::fromLatin1(aName));
    return label;
}

} // namespace

TfrmLogin::TfrmLogin(QWidget* aParent) : QDialog(aParent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfrmLogin"));
    setFixedSize(LoginSize);
    BuildControls();

    // FormCreate: the version of the running program follows the title.
    TOrvo_VersionInfo_V100 version;
    version.SetEXEName(QCoreApplication::applicationFilePath());
    version.ReadVersionInfo();
    // An empty file version shows "?.?.?.?" after the title.
    mFileVersion = version.FileVersion().isEmpty() ? QStringLiteral("?.?.?.?") : version.FileVersion();
    // This has to follow the version read, because the version label joins the translated title
    // and mFileVersion.
    SwitchLanguage(mLanguage);
}

TfrmLogin::~TfrmLogin() = default;

void TfrmLogin::BuildControls()
{
    auto* inner = new QFrame(this);
    inner->setObjectName(QStringLiteral("pnlInner"));
    auto* outer = new QVBoxLayout(this);
    // The inner frame sits 3 pixels inside the dialog's edge on every side.
    outer->setContentsMargins(3, 3, 3, 3);
    outer->addWidget(inner);

    imgLogo = PlainText::NewLabel(inner);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    imgLogo->setFixedSize(LogoSize);
    imgLogo->setPixmap(LogoPicture());
    pnlVersionInformation = PlainText::NewLabel(inner);
    pnlVersionInformation->setObjectName(QStringLiteral("pnlVersionInformation"));
    pnlVersionInformation->setAlignment(Qt::AlignRight | Qt::AlignTop);

    LblConnectionType = Caption(inner, "LblConnectionType");
    RgConnectionType = new QWidget(inner);
    RgConnectionType->setObjectName(QStringLiteral("RgConnectionType"));
    rbInternet = new QRadioButton(RgConnectionType);
    rbLocal = new QRadioButton(RgConnectionType);
    auto* typeRow = new QHBoxLayout(RgConnectionType);
    typeRow->setContentsMargins(0, 0, 0, 0);
    typeRow->addWidget(rbInternet);
    typeRow->addWidget(rbLocal);
    // The group makes the two connection buttons exclusive, so at most one of them is checked.
    auto* typeGroup = new QButtonGroup(this);
    typeGroup->addButton(rbInternet);
    typeGroup->addButton(rbLocal);

    lblLoginID = Caption(inner, "lblLoginID");
    reLoginID = new QLineEdit(inner);
    reLoginID->setObjectName(QStringLiteral("reLoginID"));
    lblPassword = Caption(inner, "lblPassword");
    rePassword = new QLineEdit(inner);
    rePassword->setObjectName(QStringLiteral("rePassword"));
    rePassword->setEchoMode(QLineEdit::Password);

    lblLanguage = Caption(inner, "lblLanguage");
    auto* languages = new QWidget(inner);
    rbPortuguese = new QRadioButton(languages);
    rbPortuguese->setObjectName(QStringLiteral("rbPortuguese"));
    rbEnglish = new QRadioButton(languages);
    rbEnglish->setObjectName(QStringLiteral("rbEnglish"));
    rbDutch = new QRadioButton(languages);
    rbDutch->setObjectName(QStringLiteral("rbDutch"));
    auto* languageRow = new QHBoxLayout(languages);
    languageRow->setContentsMargins(0, 0, 0, 0);
    languageRow->addWidget(rbPortuguese);
    languageRow->addWidget(rbEnglish);
    languageRow->addWidget(rbDutch);
    languageRow->addStretch(1);
    auto* languageGroup = new QButtonGroup(this);
    // The group's ids are the language indices, so idClicked hands rbPortugueseClick the chosen
    // language directly.
    languageGroup->addButton(rbPortuguese, LanguageIndex::Portuguese);
    languageGroup->addButton(rbEnglish, LanguageIndex::English);
    languageGroup->addButton(rbDutch, LanguageIndex::Dutch);
    connect(languageGroup, &QButtonGroup::idClicked, this, &TfrmLogin::rbPortugueseClick);

    lblServerIP = Caption(inner, "lblServerIP");
    reServerIP = new QLineEdit(inner);
    reServerIP->setObjectName(QStringLiteral("reServerIP"));

    // These four controls start hidden; acShowHideIpExecute shows and hides them together.
    for (QWidget* hidden : {static_cast<QWidget*>(LblConnectionType), RgConnectionType,
                            static_cast<QWidget*>(lblServerIP), static_cast<QWidget*>(reServerIP)})
        hidden->hide();

    pnlConnect = new QPushButton(inner);
    pnlConnect->setObjectName(QStringLiteral("pnlConnect"));
    pnlConnect->setFixedSize(130, 35);
    // Without auto-default, Enter in an edit presses no button; eventFilter decides what Enter
    // does.
    pnlConnect->setAutoDefault(false);
    pnlClose = new QPushButton(inner);
    pnlClose->setObjectName(QStringLiteral("pnlClose"));
    pnlClose->setFixedSize(130, 35);
    pnlClose->setAutoDefault(false);
    connect(pnlConnect, &QPushButton::clicked, this, &TfrmLogin::pnlConnectClick);
    // Close rejects the dialog, so nothing is stored and no login starts.
    connect(pnlClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(12);
    fields->setVerticalSpacing(8);
    fields->addWidget(LblConnectionType, 0, 0);
    fields->addWidget(RgConnectionType, 0, 1);
    fields->addWidget(lblLoginID, 1, 0);
    fields->addWidget(reLoginID, 1, 1);
    fields->addWidget(lblPassword, 2, 0);
    fields->addWidget(rePassword, 2, 1);
    fields->addWidget(lblLanguage, 3, 0);
    fields->addWidget(languages, 3, 1);
    fields->addWidget(lblServerIP, 4, 0);
    fields->addWidget(reServerIP, 4, 1);
    // The caption column keeps at least 150 pixels, so the edits line up whatever the language's
    // caption length.
    fields->setColumnMinimumWidth(0, 150);

    auto* top = new QHBoxLayout;
    top->addWidget(imgLogo, 0, Qt::AlignTop);
    top->addWidget(pnlVersionInformation, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(pnlConnect);
    buttons->addWidget(pnlClose);

    auto* column = new QVBoxLayout(inner);
    column->setContentsMargins(12, 10, 12, 12);
    column->addLayout(top);
    // The two stretches share the spare height above and below the fields, keeping them between
    // the logo row and the buttons.
    column->addStretch(1);
    column->addLayout(fields);
    column->addStretch(1);
    column->addLayout(buttons);

    // The edits pass the focus on with Enter; Enter in the password field connects.
    reLoginID->installEventFilter(this);
    reServerIP->installEventFilter(this);
    rePassword->installEventFilter(this);

    acShowHideIp = new QAction(this);
    // In the window context the shortcut works whichever control of the dialog has the focus.
    acShowHideIp->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I));
    acShowHideIp->setShortcutContext(Qt::WindowShortcut);
    connect(acShowHideIp, &QAction::triggered, this, &TfrmLogin::acShowHideIpExecute);
    addAction(acShowHideIp);
}

void TfrmLogin::LoadFromEngine(TCallbackInterfaceObject* aEngine, TConnectionTypeHook aSetConnectionType)
{
    // A null engine keeps the initial values: an empty server address and login ID, an internet
    // buyer, Portuguese.
    Engine = aEngine;
    mSetConnectionType = std::move(aSetConnectionType);
    QVariant server, loginID, internet = true, language = LanguageIndex::Portuguese;
    if (Engine) {
        Engine->GetSetting("MARRIP", server);
        Engine->GetSetting("LOGINID", loginID);
        Engine->GetSetting("INTERNETBUYER", internet);
        Engine->GetSetting("LANGUAGE", language);
    }
    mServerAddress = NotifyText(server);
    // The login ID is shown in capitals, as it is stored on connect.
    mLoginID = NotifyText(loginID).toUpper();
    mInternetBuyer = internet.toBool();
    // The window offers all three languages; any other index shows in Portuguese with none chosen.
    mLanguage = NotifyInt(language);

    SwitchLanguage(mLanguage);
    rbEnglish->setChecked(mLanguage == LanguageIndex::English);
    rbPortuguese->setChecked(mLanguage == LanguageIndex::Portuguese);
    rbDutch->setChecked(mLanguage == LanguageIndex::Dutch);
    (mInternetBuyer ? rbInternet : rbLocal)->setChecked(true);
    reServerIP->setText(mServerAddress);
    reLoginID->setText(mLoginID);
}

void TfrmLogin::showEvent(QShowEvent* aEvent)
{
    QDialog::showEvent(aEvent);
    // FormShow runs after the base class has shown the window, on every show.
    FormShow();
}

void TfrmLogin::FormShow()
{
    // The password never survives a show. The focus goes to the login ID when it is empty, else to
    // the password, with its text selected for overtyping.
    rePassword->clear();
    QLineEdit* field = reLoginID->text().isEmpty() ? reLoginID : rePassword;
    field->setFocus();
    field->selectAll();
}

bool TfrmLogin::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aEvent->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(aEvent)->key();
        // Enter on the password connects; on the login ID or the server address it moves the focus
        // along the tab order.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (aWatched == rePassword)
                pnlConnectClick();
            else
                focusNextChild();
            // Returning true consumes the key, so the edit itself never sees the Enter.
            return true;
        }
    }
    return QDialog::eventFilter(aWatched, aEvent);
}

void TfrmLogin::pnlConnectClick()
{
    // The fields are checked in this order, and the first blank one gets the focus; a text of
    // spaces alone counts as blank.
    for (QLineEdit* field : {reServerIP, reLoginID, rePassword}) {
        if (field->text().trimmed().isEmpty()) {
            // A hidden field cannot take the focus: an empty server address shows its fields.
            if (field == reServerIP && reServerIP->isHidden())
                acShowHideIpExecute();
            field->setFocus();
            return;
        }
    }
    // The dialog is accepted before the values are kept and the login starts; the getters read the
    // kept values, not the fields.
    accept();
    mLoginID = reLoginID->text().toUpper();
    mServerAddress = reServerIP->text();
    mInternetBuyer = rbInternet->isChecked();
    // Without an engine the values are still kept for the getters, but no login is made.
    if (!Engine)
        return;
    // The language goes to the engine first, then the hook gets the connection type, so both are
    // in place before Login runs.
    Engine->SetLanguage(mLanguage);
    if (mSetConnectionType)
        mSetConnectionType(mInternetBuyer);
    // The server, login ID and password go to the engine as ToWindows1252 gives them, taken from
    // the fields as typed.
    Engine->Login(ToWindows1252(reServerIP->text()), ToWindows1252(reLoginID->text()),
                  ToWindows1252(rePassword->text()));
}

void TfrmLogin::acShowHideIpExecute()
{
    // Each control flips its own visibility. The four start hidden and always flip together, so
    // they stay in step.
    for (QWidget* field : {static_cast<QWidget*>(lblServerIP), static_cast<QWidget*>(reServerIP),
                           static_cast<QWidget*>(LblConnectionType), RgConnectionType})
        field->setVisible(field->isHidden());
}

// Despite its name, this takes whichever of the three language buttons was clicked, as its group
// id.
void TfrmLogin::rbPortugueseClick(int aLanguage)
{
    mLanguage = aLanguage;
    SwitchLanguage(aLanguage);
}

void TfrmLogin::SwitchLanguage(int aLanguage)
{
    // An index outside 1..3 shows the Portuguese texts, while mLanguage keeps the index as given.
    const int language = UiLanguage::Normalised(aLanguage);
    auto text = [language](const char* aSource) { return UiLanguage::Text(language, LoginContext, aSource); };
    setWindowTitle(text("LOGIN"));
    lblLoginID->setText(text("LOGIN ID"));
    lblPassword->setText(text("PASSWORD"));
    lblLanguage->setText(text("LANGUAGE"));
    rbEnglish->setText(text("ENGLISH"));
    rbPortuguese->setText(text("PORTUGUESE"));
    rbDutch->setText(text("DUTCH"));
    lblServerIP->setText(text("SERVER IP"));
    LblConnectionType->setText(text("CONNECTION"));
    rbInternet->setText(text("INTERNET"));
    rbLocal->setText(text("LOCAL"));
    pnlConnect->setText(text("CONNECT"));
    pnlClose->setText(text("CLOSE"));
    // The "@title" text is the title, followed by the version, e.g. the translated title and
    // "?.?.?.?" when no version was read.
    pnlVersionInformation->setText(text("@title") + mFileVersion);
    // The screen-reader names follow the same normalised language as the visible texts.
    NameControls(language);
}

void TfrmLogin::NameControls(int aLanguage)
{
    // One description serves all three language buttons.
    constexpr const char* language = QT_TRANSLATE_NOOP("TfrmLoginAccessible", "The language of the program, from this window on");
    // Every text here is marked in the TfrmLoginAccessible context, the same one the lambda
    // translates in, so the language tables can hold them.
    AccessibleNames::Apply(
        [aLanguage](const char* aSource) { return UiLanguage::Text(aLanguage, "TfrmLoginAccessible", aSource); },
        {
            {rbInternet, "rbInternet", nullptr,
             QT_TRANSLATE_NOOP("TfrmLoginAccessible", "Buying over the internet, from outside the hall")},
            {rbLocal, "rbLocal", nullptr, QT_TRANSLATE_NOOP("TfrmLoginAccessible", "Buying on the hall's own network")},
            {reLoginID, nullptr, QT_TRANSLATE_NOOP("TfrmLoginAccessible", "Login ID"),
             QT_TRANSLATE_NOOP("TfrmLoginAccessible", "The buyer's login identity")},
            {rePassword, nullptr, QT_TRANSLATE_NOOP("TfrmLoginAccessible", "Password"),
             QT_TRANSLATE_NOOP("TfrmLoginAccessible", "The buyer's password; Enter connects")},
            {rbPortuguese, nullptr, nullptr, language},
            {rbEnglish, nullptr, nullptr, language},
            {rbDutch, nullptr, nullptr, language},
            {reServerIP, nullptr, QT_TRANSLATE_NOOP("TfrmLoginAccessible", "Server address"),
             QT_TRANSLATE_NOOP("TfrmLoginAccessible", "The address of the auction's server")},
            {pnlConnect, nullptr, nullptr, QT_TRANSLATE_NOOP("TfrmLoginAccessible", "Connects to the auction and logs in")},
            {pnlClose, nullptr, nullptr, QT_TRANSLATE_NOOP("TfrmLoginAccessible", "Closes this window without logging in")},
        });
}
