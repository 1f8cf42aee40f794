#include "platform/ui/Font.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <cmath>

namespace ui {
namespace {

CjkScript& Script() {
    static CjkScript s = CjkScript::Simplified;
    return s;
}

// Chinese faces that documents and dialogs name, by the CJK face that stands for them.
const char16_t* const kSansCjkFaces[] = {u"微软雅黑", u"黑体", u"粗体", u"Microsoft YaHei", u"SimHei"};
const char16_t* const kSerifCjkFaces[] = {u"宋体", u"SimSun"};

template <size_t N> bool IsOneOf(const QString& f, const char16_t* const (&faces)[N]) {
    for (const char16_t* face : faces)
        if (f.compare(QStringView(face), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool IsSansCjkFace(const QString& f) {
    return IsOneOf(f, kSansCjkFaces);
}

bool IsSerifCjkFace(const QString& f) {
    return IsOneOf(f, kSerifCjkFaces);
}

// Faces a font may name without going through SubstituteFace (Qt's defaults, the faces of
// loaded documents): each gets the CJK face as its substitute.
const char* const kCommonFaces[] = {"Liberation Sans",
                                    "Liberation Sans Narrow",
                                    "Liberation Serif",
                                    "Liberation Mono",
                                    "DejaVu Sans",
                                    "DejaVu Serif",
                                    "DejaVu Sans Mono",
                                    "Sans Serif",
                                    "Sans",
                                    "Serif",
                                    "Monospace",
                                    "Arial",
                                    "Arial Narrow",
                                    "Times New Roman",
                                    "Courier New",
                                    "Helvetica",
                                    "Tahoma",
                                    "Verdana"};

} // namespace

void SetInterfaceFonts(const QString& locale) {
    const CjkScript script =
        locale.startsWith(QLatin1String("zh_TW")) || locale.startsWith(QLatin1String("zh_HK"))
            ? CjkScript::Traditional
            : CjkScript::Simplified;
    const bool changed = script != Script();
    Script() = script;
    if (changed && qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Fonts already drawn keep the fallback they were resolved with (the toolkit's font
        // cache does not tell fallback lists apart): a change of script empties that cache,
        // which an emptied set of application fonts does.
        QFontDatabase::addApplicationFontFromData(QByteArray(1, '\0'));
        QFontDatabase::removeAllApplicationFonts();
    }
    for (const char* face : kCommonFaces) {
        const QString f = QString::fromLatin1(face);
        QFont::removeSubstitutions(f);
        QFont::insertSubstitution(f, CjkSansFamily());
    }
    for (const char16_t* face : kSansCjkFaces) {
        const QString f = QString::fromUtf16(face);
        QFont::removeSubstitutions(f);
        QFont::insertSubstitution(f, CjkSansFamily());
    }
    for (const char16_t* face : kSerifCjkFaces) {
        const QString f = QString::fromUtf16(face);
        QFont::removeSubstitutions(f);
        QFont::insertSubstitution(f, CjkSerifFamily());
    }
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // The default font keeps its own Latin face and takes the CJK face after it.
        QFont app = QGuiApplication::font();
        const QString first = app.families().isEmpty() ? app.family() : app.families().first();
        app.setFamilies({first, CjkSansFamily()});
        QGuiApplication::setFont(app);
    }
}

CjkScript InterfaceCjkScript() {
    return Script();
}

QString CjkSansFamily() {
    return Script() == CjkScript::Traditional ? QStringLiteral("Noto Sans CJK TC")
                                              : QStringLiteral("Noto Sans CJK SC");
}

QString CjkSerifFamily() {
    return Script() == CjkScript::Traditional ? QStringLiteral("Noto Serif CJK TC")
                                              : QStringLiteral("Noto Serif CJK SC");
}

QString SubstituteFace(const QString& face) {
    const QString f = face.trimmed();
    if (IsSansCjkFace(f) || f.isEmpty())
        return CjkSansFamily();
    if (IsSerifCjkFace(f))
        return CjkSerifFamily();
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    return f;
}

QStringList FaceFamilies(const QString& face) {
    const QString f = SubstituteFace(face);
    QStringList families{f};
    if (f.startsWith(QLatin1String("Noto Serif CJK")) || f.startsWith(QLatin1String("Noto Sans CJK")))
        return families;
    families << CjkSansFamily();
    return families;
}

void SetFace(QFont& font, const QString& face) {
    const QStringList families = FaceFamilies(face);
    font.setFamily(families.first());
    font.setFamilies(families);
}

QFont MakeFont(const QString& face, double points, bool bold, bool italic) {
    QFont font;
    SetFace(font, face);
    font.setPixelSize(std::max(1, int(std::lround(points * 96.0 / 72.0))));
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

QFont MakePointFont(int tenthsOfPoint, const QString& face) {
    return MakeFont(face, tenthsOfPoint / 10.0);
}

QFont MakePixelFont(const QString& face, int height, int weight, bool italic, bool underline) {
    QFont font;
    SetFace(font, face);
    font.setPixelSize(std::max(1, std::abs(height == 0 ? 16 : height)));
    font.setWeight(weight >= 700 ? QFont::Bold : weight >= 600 ? QFont::DemiBold : QFont::Normal);
    font.setItalic(italic);
    font.setUnderline(underline);
    return font;
}

} // namespace ui
