// The automation interface: late-bound calls by dispatch identifier, coerced to the typed members.
#include "barcode/AutomationValues.h"
#include "barcode/Barvekx.h"

namespace barvek {

namespace {

// Thrown for an identifier invoke does not know, and for a call kind the identifier does not take,
// such as a property get on a method.
[[noreturn]] void notSupported()
{
    throw AutomationError(AutomationError::NotSupported, "Object doesn't support this property or method");
}

// The count must match exactly: too few is reported as a missing argument and too many as a wrong
// count, so no argument is optional.
void expectArguments(const QVariantList& args, qsizetype count)
{
    if (args.size() < count)
        throw AutomationError(AutomationError::ArgumentNotOptional, "Argument not optional");
    if (args.size() > count)
        throw AutomationError(AutomationError::WrongArguments, "Wrong number of arguments or invalid property assignment");
}

QVariant int16Value(qint16 value)
{
    return QVariant::fromValue(value);
}

// Only a variant that already holds a QByteArray is accepted; strings and lists are refused, not
// converted.
QByteArray toBytes(const QVariant& value)
{
    if (value.typeId() != QMetaType::QByteArray)
        throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
    return value.toByteArray();
}

CodewordArray toCodewords(const QVariant& value)
{
    CodewordArray codewords;
    // A typed QList<qint16> is taken whole. A QVariantList is kept out of this branch so that it
    // goes through the loop below, where toInt16 coerces each entry and a bad entry fails on its
    // own.
    if (value.canConvert<QList<qint16>>() && value.typeId() != QMetaType::QVariantList) {
        const auto list = value.value<QList<qint16>>();
        codewords.assign(list.begin(), list.end());
        return codewords;
    }
    // Any other type, a single number for instance, is a type mismatch.
    if (value.typeId() != QMetaType::QVariantList)
        throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
    for (const QVariant& entry : value.toList())
        codewords.push_back(toInt16(entry));
    return codewords;
}

QVariant codewordValue(const CodewordArray& codewords)
{
    return QVariant::fromValue(QList<qint16>(codewords.begin(), codewords.end()));
}

// Both a QStringList and a QVariantList are read entry by entry through toText.
QStringList toStringList(const QVariant& value)
{
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QVariantList)
        throw AutomationError(AutomationError::TypeMismatch, "Type mismatch");
    QStringList list;
    for (const QVariant& entry : value.toList())
        list << toText(entry);
    return list;
}

} // namespace

// Each case checks the call kind and argument count before it coerces any argument, so a call with
// the wrong arity fails with a count error even when its arguments also have the wrong types.
QVariant Barvekx::invoke(qint32 dispId, InvokeKind kind, QVariantList& args)
{
    // Properties: a get takes no argument, a let takes the new value.
    const auto property = [&](auto get, auto let, auto coerce) -> QVariant {
        if (kind == InvokeKind::PropertyGet) {
            expectArguments(args, 0);
            // The variant carries the getter's own type: qint16 for the numeric properties, bool,
            // QString, and quint32 for colours.
            return QVariant::fromValue(get());
        }
        if (kind == InvokeKind::PropertyPut) {
            expectArguments(args, 1);
            let(coerce(args[0]));
            return {};
        }
        // A property invoked as a method ends here, as NotSupported.
        notSupported();
    };
    const auto method = [&](qsizetype count) {
        if (kind != InvokeKind::Method)
            notSupported();
        expectArguments(args, count);
    };
    const auto compact = [&](auto compactor) -> QVariant {
        method(3);
        const QByteArray bytes = toBytes(args[0]);
        qint16 length = toInt16(args[1]);
        qint16 datacols = toInt16(args[2]);
        const std::optional<CodewordArray> symbol = (this->*compactor)(bytes, length, datacols);
        // datacols is written back whether or not a symbol was built, because the compaction may
        // have changed it, for example replacing an out-of-range column count, before refusing the
        // data.
        args[2] = int16Value(datacols);
        // No symbol comes back as an empty QVariant, and a built one as a QList<qint16>.
        return symbol ? codewordValue(*symbol) : QVariant();
    };
    const auto int16Property = [&](qint16 (Barvekx::*get)() const, void (Barvekx::*let)(qint16)) {
        return property([&] { return (this->*get)(); }, [&](qint16 v) { (this->*let)(v); }, toInt16);
    };
    // Colours travel as quint32 both ways: the getter's value is cast to quint32, and a put value
    // is coerced by toOleColor.
    const auto colorProperty = [&](OleColor (Barvekx::*get)() const, void (Barvekx::*let)(OleColor)) {
        return property([&] { return quint32((this->*get)()); }, [&](OleColor v) { (this->*let)(v); }, toOleColor);
    };

    switch (dispId) {
    case dispid::standAlone:
        return property([&] { return standAlone(); }, [&](bool v) { setStandAlone(v); }, toBool);
    case dispid::pdfECLevel:
        return int16Property(&Barvekx::pdfECLevel, &Barvekx::setPdfECLevel);
    case dispid::pdfbarHeight:
        return int16Property(&Barvekx::pdfbarHeight, &Barvekx::setPdfbarHeight);
    case dispid::pdfbarWidth:
        return int16Property(&Barvekx::pdfbarWidth, &Barvekx::setPdfbarWidth);
    case dispid::pdfMode:
        return int16Property(&Barvekx::pdfMode, &Barvekx::setPdfMode);
    case dispid::pdfcode:
        return property([&] { return pdfcode(); }, [&](const QString& v) { setPdfcode(v); }, toText);
    case dispid::pdfColumns:
        return int16Property(&Barvekx::pdfColumns, &Barvekx::setPdfColumns);
    case dispid::pdfleftMargin:
        return int16Property(&Barvekx::pdfleftMargin, &Barvekx::setPdfleftMargin);
    case dispid::pdftopMargin:
        return int16Property(&Barvekx::pdftopMargin, &Barvekx::setPdftopMargin);
    case dispid::pdfRows:
        return int16Property(&Barvekx::pdfRows, &Barvekx::setPdfRows);
    case dispid::pdfforeColor:
        return colorProperty(&Barvekx::pdfforeColor, &Barvekx::setPdfforeColor);
    case dispid::pdfbackColor:
        return colorProperty(&Barvekx::pdfbackColor, &Barvekx::setPdfbackColor);
    case dispid::setSize:
        method(2);
        setSize(toInt16(args[0]), toInt16(args[1]));
        return {};
    case dispid::paintBarCode:
        method(0);
        paintBarCode();
        return {};
    case dispid::genEC: {
        method(2);
        CodewordArray data = toCodewords(args[0]);
        genEC(data, toInt16(args[1]));
        // args[0] is replaced by the array after genEC, which may have grown it to hold the error
        // correction after length, so the host receives its data with the error correction
        // appended.
        args[0] = codewordValue(data);
        return {};
    }
    case dispid::toXSecuence:
        method(1);
        return toXSecuence(toInt32(args[0]));
    case dispid::findChar:
        method(3);
        return int16Value(findChar(toStringList(args[0]), toInt16(args[1]), toText(args[2])));
    case dispid::PDF417_compact_numeric:
        return compact(&Barvekx::PDF417_compact_numeric);
    case dispid::PDF417_compact_binary:
        return compact(&Barvekx::PDF417_compact_binary);
    case dispid::PDF417_compact_text:
        return compact(&Barvekx::PDF417_compact_text);
    case dispid::paintCharWithHeight:
        method(4);
        paintCharWithHeight(toText(args[0]), toText(args[1]), toInt16(args[2]), toInt16(args[3]));
        return {};
    case dispid::saveToBMP:
        method(1);
        // saveToBMP reports failure through its returned number instead of throwing, so this call
        // returns that number to the host.
        return int16Value(saveToBMP(toText(args[0])));
    case dispid::addBarWithHeight:
        method(4);
        addBarWithHeight(toInt16(args[0]), toBool(args[1]), toInt16(args[2]), toInt16(args[3]));
        return {};
    // Unknown identifiers fail as NotSupported; notSupported never returns, so no value is needed
    // after the switch.
    default:
        notSupported();
    }
}

} // namespace barvek
