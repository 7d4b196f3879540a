# Test-only types: one of each variant of the generated type template, in a
# module of their own (_korvex_gentest), built into a test extension.
{
    "module": "_korvex_gentest",
    "namespace": "Kxs.GenTest",
    "tag": "7E570001",
    "enums": [
        {"name": "Octets", "tags": "7E57100B 7E57200B", "width": "Byte",
         "members": ["LOW = 1", "HIGH = 255"]},
    ],
    "types": [
        # A class with overloads, properties of every simple kind and a chain
        # through a wrapped base and the disposable runtime wrapper.
        {"name": "Widget", "kind": "class", "tags": "7E571001 7E572001",
         "base": "DOMObject", "chain": ["DOMObject", "@disposable"], "disposable": True,
         "ifcs": ["IGadget", "@disposable"],
         "ctors": ["()", "(name: String)", "(name: String, size: Int32)"],
         "methods": [
             "Clone() -> Widget",
             "Clone(deep: Boolean) -> Widget",
             "Attach(gadget: IGadget) -> Void",
             "Attach(gadget: IGadget, primary: Boolean) -> Void",
             "Resize(width: Int32, height: Int32) -> Int64",
             "Describe() -> String",
             "static Create(name: String) -> Widget",
             "static Count() -> Int32",
             "Peer() -> IGadget",
             "Find(name: String) -> Widget",
             "Fit(measure: Measure) -> Void",
             "SetMode(mode: ShadowRootMode) -> ShadowRootMode",
             "Plus() -> IGadgetPlus",
             "Wait(timeout: TimeSpan, until: DateTime) -> DateTime",
             "Place(size: velpaint.SizeF, at: velpaint.PointF) -> velpaint.RectangleF",
             "Load(data: Bytes) -> Int32",
             "Open(source: Stream) -> Stream",
             "Stroke(text: String, width: Double?, depth: Int32) -> Void",
         ],
         "props": [
             "Name: String rw", "Enabled: Boolean rw", "Size: Int32 rw", "Weight: Double rw",
             "Ratio: Single", "Tiny: SByte", "Octet: Byte rw", "Wide: UInt64 rw",
             "Letter: Char rw", "Kind: Type", "Owner: Widget rw", "Gadget: IGadget rw",
             "Stamp: DateTime rw", "Span: TimeSpan rw",
             "Tint: velpaint.Color rw", "Spot: velpaint.PointF rw", "Area: velpaint.RectangleF rw",
             "Limit: Int32? rw", "Scale: Double? rw", "Flag: Boolean? rw", "Mask: UInt64? rw",
             "Level: Single? rw", "Short: Int16? rw",
         ],
         "consts": ["DEFAULT_SIZE: Int32", "LabelText: String"]},

        {"name": "Gizmo", "kind": "class", "tags": "7E571002 7E572002",
         "base": "Widget", "ctors": ["()"],
         "methods": ["Spin(turns: Int16) -> UInt16"]},

        # A class without a public constructor.
        {"name": "Sealed", "kind": "class", "tags": "7E571003 7E572003",
         "methods": ["Open() -> Boolean"]},

        {"name": "IGadget", "kind": "interface", "tags": "7E571004 7E572004",
         "methods": ["Ping(times: Int32) -> Int32"],
         "props": ["Label: String"]},

        # An interface that reuses members of its base interface.
        {"name": "IGadgetPlus", "kind": "interface", "tags": "7E57100C 7E57200C",
         "reuse": ["IGadget.Label", "IGadget.Ping"],
         "methods": ["Extra() -> Int32"]},

        {"name": "Measure", "kind": "value", "tags": "7E571005 7E572005",
         "ctors": ["()"],
         "props": ["Width: Single", "Index: UInt32", "Unit: String rw"]},

        # Fifteen overloads told apart by their parameter's kind: a call with
        # an int reaches the last one.
        {"name": "Statics", "kind": "static", "tags": "7E571006 7E572006",
         "methods": [
             "static Pick(flag: Boolean) -> Int32",
             "static Pick(real: Double) -> Int32",
             "static Pick(single: Single) -> Int32",
             "static Pick(letter: Char) -> Int32",
             "static Pick(text: String) -> Int32",
             "static Pick(widget: Widget) -> Int32",
             "static Pick(gizmo: Gizmo) -> Int32",
             "static Pick(sealed: Sealed) -> Int32",
             "static Pick(gadget: IGadget) -> Int32",
             "static Pick(measure: Measure) -> Int32",
             "static Pick(list: WidgetList) -> Int32",
             "static Pick(tokens: TokenList) -> Int32",
             "static Pick(numbers: NumberList) -> Int32",
             "static Pick(octets: ByteList) -> Int32",
             "static Pick(number: Int32) -> Int32",
             "static Version() -> String",
         ],
         "consts": ["LIMIT: UInt32"]},

        # Indexers of the three widths.
        {"name": "WidgetList", "kind": "class", "tags": "7E571007 7E572007",
         "ctors": ["()"], "indexer": "Int32 -> Widget", "props": ["Length: Int32"]},
        {"name": "TokenList", "kind": "class", "tags": "7E571008 7E572008",
         "ctors": ["()"], "indexer": "UInt32 -> String"},
        {"name": "NumberList", "kind": "class", "tags": "7E571009 7E572009",
         "ctors": ["()"], "indexer": "UInt64 -> Double rw"},
        {"name": "ByteList", "kind": "class", "tags": "7E57100A 7E57200A",
         "ctors": ["()"], "indexer": "Int32 -> Byte rw"},

        # Groups whose k-th overload takes a Widget after k-1 overloads of
        # other wrapped classes and interfaces (Pick1: the first of two), for
        # the benchmarks of refused wrapper arguments; a wrapper of none of
        # the types fails every overload of Pick15.
        {"name": "Peg01", "kind": "class", "tags": "7E571021 7E572021"},
        {"name": "IPeg02", "kind": "interface", "tags": "7E571022 7E572022"},
        {"name": "Peg03", "kind": "class", "tags": "7E571023 7E572023"},
        {"name": "IPeg04", "kind": "interface", "tags": "7E571024 7E572024"},
        {"name": "Peg05", "kind": "class", "tags": "7E571025 7E572025"},
        {"name": "IPeg06", "kind": "interface", "tags": "7E571026 7E572026"},
        {"name": "Peg07", "kind": "class", "tags": "7E571027 7E572027"},
        {"name": "IPeg08", "kind": "interface", "tags": "7E571028 7E572028"},
        {"name": "Peg09", "kind": "class", "tags": "7E571029 7E572029"},
        {"name": "IPeg10", "kind": "interface", "tags": "7E57102A 7E57202A"},
        {"name": "Peg11", "kind": "class", "tags": "7E57102B 7E57202B"},
        {"name": "IPeg12", "kind": "interface", "tags": "7E57102C 7E57202C"},
        {"name": "Peg13", "kind": "class", "tags": "7E57102D 7E57202D"},
        {"name": "IPeg14", "kind": "interface", "tags": "7E57102E 7E57202E"},
        {"name": "Refusals", "kind": "static", "tags": "7E571020 7E572020",
         "methods": [
             "static Pick1(widget: Widget) -> Int32",
             "static Pick1(peg01: Peg01) -> Int32",
             "static Pick2(peg01: Peg01) -> Int32",
             "static Pick2(widget: Widget) -> Int32",
             "static Pick4(peg01: Peg01) -> Int32",
             "static Pick4(ipeg02: IPeg02) -> Int32",
             "static Pick4(peg03: Peg03) -> Int32",
             "static Pick4(widget: Widget) -> Int32",
             "static Pick8(peg01: Peg01) -> Int32",
             "static Pick8(ipeg02: IPeg02) -> Int32",
             "static Pick8(peg03: Peg03) -> Int32",
             "static Pick8(ipeg04: IPeg04) -> Int32",
             "static Pick8(peg05: Peg05) -> Int32",
             "static Pick8(ipeg06: IPeg06) -> Int32",
             "static Pick8(peg07: Peg07) -> Int32",
             "static Pick8(widget: Widget) -> Int32",
             "static Pick15(peg01: Peg01) -> Int32",
             "static Pick15(ipeg02: IPeg02) -> Int32",
             "static Pick15(peg03: Peg03) -> Int32",
             "static Pick15(ipeg04: IPeg04) -> Int32",
             "static Pick15(peg05: Peg05) -> Int32",
             "static Pick15(ipeg06: IPeg06) -> Int32",
             "static Pick15(peg07: Peg07) -> Int32",
             "static Pick15(ipeg08: IPeg08) -> Int32",
             "static Pick15(peg09: Peg09) -> Int32",
             "static Pick15(ipeg10: IPeg10) -> Int32",
             "static Pick15(peg11: Peg11) -> Int32",
             "static Pick15(ipeg12: IPeg12) -> Int32",
             "static Pick15(peg13: Peg13) -> Int32",
             "static Pick15(ipeg14: IPeg14) -> Int32",
             "static Pick15(widget: Widget) -> Int32",
             # The same argument and target types in several overloads, each
             # refusal found a different way (a quick test of another
             # parameter, the wrapped-type rule, a missing argument).
             "static Twice(peg01: Peg01, flag: Boolean) -> Int32",
             "static Twice(peg01: Peg01, count: Int32) -> Int32",
             "static Twice(peg01: Peg01, count: Int64) -> Int32",
             "static Twice(peg01: Peg01, count: Int32, more: Int32) -> Int32",
             "static Twice(ipeg02: IPeg02, count: Int32) -> Int32",
             "static Twice(widget: Widget, count: Int32) -> Int32",
             # A converter that runs Python code (a time zone's utcoffset).
             "static Moment(until: DateTime) -> Int32",
             "static Moment(widget: Widget) -> Int32",
             # Interfaces asked one after another of one argument; the last
             # one a Widget lists among its own.
             "static Either(ipeg02: IPeg02) -> Int32",
             "static Either(ipeg04: IPeg04) -> Int32",
             "static Either(ipeg06: IPeg06) -> Int32",
             "static Either(gadget: IGadget) -> Int32",
         ]},

        # A type whose stand-in behaviour a test library gives by name
        # (standin/assembly/support_behaviour.cpp): its factory, an instance
        # and a static method, a property read and write, a constant, and
        # objects that enumerate.
        {"name": "Tally", "kind": "class", "tags": "7E57102F 7E57202F",
         "chain": ["@iterable"], "ifcs": ["@iterable"],
         "ctors": ["()", "(start: Int32)"],
         "methods": ["Add(count: Int32) -> Int32", "static Made() -> Int32",
                     "__iter__ -> @iterable"],
         "props": ["Total: Int32", "Label: String rw", "Note: String rw"],
         "consts": ["STEP: Int32"]},

        # Members of generic kinds: every generic argument converter, and a
        # result of each generic Python type kind. What .NET read of an
        # argument is kxs_last_echo().
        {"name": "Bags", "kind": "static", "tags": "7E57100C 7E57200C",
         "methods": [
             "static Strings(items: String[]) -> Void",
             "static Singles(items: Single[]) -> Void",
             "static Doubles(items: Double[]) -> Void",
             "static Colors(items: IInterpolationColor[]) -> Void",
             "static Chars(items: Char[]) -> Void",
             "static SBytes(items: SByte[]) -> Void",
             "static Int16s(items: Int16[]) -> Void",
             "static Int32s(items: Int32[]) -> Void",
             "static UInt16s(items: UInt16[]) -> Void",
             "static UInt32s(items: UInt32[]) -> Void",
             "static Objects(items: Object[]) -> Void",
             "static Points(items: PointF[]) -> Void",
             "static Streams(items: Stream[]) -> Void",
             "static Sources(items: SourceText[]) -> Void",
             "static Documents(items: HTMLDocument[]) -> Void",
             "static Svgs(items: SVGDocument[]) -> Void",
             "static Values(items: CSSValue[]) -> Void",
             "static StringList(items: IList<String>) -> Void",
             "static RuleList(items: IList<IRule>) -> Void",
             "static StreamList(items: IList<Stream>) -> Void",
             "static StringIterable(items: IEnumerable<String>) -> Void",
             "static ValueIterable(items: IEnumerable<CSSValue>) -> Void",
             "static TransformIterable(items: IEnumerable<SVGTransform>) -> Void",
             "static SegmentIterable(items: IEnumerable<SVGPathSeg>) -> Void",
             "static Pick(items: Single[]) -> Int32",
             "static Pick(text: String) -> Int32",
             # Overloads that each refuse a wrapper of another type, two by
             # two on one kind: .NET is asked once per kind.
             "static Either(items: IList<String>, count: Int32) -> Int32",
             "static Either(items: IList<String>, count: Int64) -> Int32",
             "static Either(source: Stream, count: Int32) -> Int32",
             "static Either(source: Stream, count: Int64) -> Int32",
             "static StringArray() -> String[]",
             "static SingleArray() -> Single[]",
             "static StringIList() -> IList<String>",
             "static StringICollection() -> ICollection<String>",
             "static StringListResult() -> List<String>",
             "static FilterCollection() -> Collection<MessageFilter>",
             # Objects of classes derived from the declared List<T> or
             # Collection<T>: WordList and FilterSet, and classes of .NET
             # that no module describes
             # (standin/assembly/support_derived_collections.cpp).
             "static WordListResult() -> List<String>",
             "static HiddenListResult() -> List<String>",
             "static FilterSetResult() -> Collection<MessageFilter>",
             "static HiddenCollectionResult() -> Collection<MessageFilter>",
             "static StringEnumerable() -> IEnumerable<String>",
         ]},

        # Classes derived from a generic collection class: the generic type
        # is their Python base.
        {"name": "WordList", "kind": "class", "tags": "7E571030 7E572030",
         "base": "List<String>", "converters": "none"},
        {"name": "FilterSet", "kind": "class", "tags": "7E571031 7E572031",
         "base": "Collection<MessageFilter>", "converters": "none"},

        # A parameter of the stream-provider interface, as the converters and
        # rendering devices take it.
        {"name": "Outputs", "kind": "static", "tags": "7E57100F 7E57200F",
         "methods": ["static Use(provider: ICreateStreamProvider) -> Void"]},

        # The SVG save format and the two SVG save options as parameters, as
        # the SVG document's save takes them.
        {"name": "SvgSaveTargets", "kind": "static", "tags": "7E57D5A1 7E57D5A2",
         "methods": ["static Use(format: SVGSaveFormat, options: SVGSaveOptions, "
                     "compressed: SVGZSaveOptions) -> Void"]},
    ],
}
