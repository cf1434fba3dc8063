/*
 * Holds the whole style sheet as one constant string, so the generated page carries its own
 * styling. Its class names must match those the page's HTML and SVG pieces emit. SVG marks take
 * fill and stroke, while the same r- classes give HTML swatches a background, so charts and
 * legends match. The print block at the end overrides screen rules for paper: smaller type, page
 * one on its own sheet, days and logbook rows kept unbroken, and folded older days shown.
 */
#pragma once
// The page's style sheet, inline so that the page needs nothing beside itself. Colours are
// the Okabe-Ito set, told apart with the common colour-vision deficiencies; every mark also
// differs in shape or pattern. Printed, each day keeps together and takes at most half a
// page for a usual day; folded older days print too.

namespace vessilo::report {

// A raw string literal delimited by CSS, so quotes and backslashes need no escaping; it ends only
// at the )CSS" sequence. Fill URLs such as #dots-temp, #hatch-susp, #pat-low and #pat-bolus name
// patterns the page itself must define. In print, ::details-content made visible opens folded
// details, and print-color-adjust exact keeps the background swatches and fills that browsers may
// drop when printing.
inline constexpr const char* kReportStyle = R"CSS(
body{font-family:system-ui,"Segoe UI","Liberation Sans",Arial,sans-serif;margin:1.5em auto;max-width:1000px;padding:0 1em;color:#111;line-height:1.35}
h1{font-size:1.6em;margin:0 0 .3em}h2{font-size:1.3em;border-bottom:2px solid #0072B2;margin-top:1.4em}h3{font-size:1.05em;margin:.6em 0 .2em}
dl.facts,dl.figures{display:grid;grid-template-columns:max-content 1fr;gap:.15em 1em;margin:.3em 0}
dt{font-weight:600}dd{margin:0}.note{color:#444;font-size:.9em}
table{border-collapse:collapse;margin:.4em 0;font-size:.9em}th,td{border:1px solid #bbb;padding:.15em .5em;text-align:left;vertical-align:top}
th{background:#eef3f8}caption{text-align:left;font-weight:600;padding:.2em 0}
.day{border-top:1px solid #ccc;padding-top:.3em;break-inside:avoid;page-break-inside:avoid}
.day-chart{width:100%;height:auto;display:block}.day-text{font-size:.85em;color:#333;margin:.2em 0}
.no-data{font-style:italic;color:#444}
.defs{position:absolute;width:0;height:0;overflow:hidden}
.legend{display:flex;flex-wrap:wrap;gap:.3em 1.2em;font-size:.85em}.key svg{vertical-align:middle;margin-right:.3em}
.grid{stroke:#ccc;stroke-width:1}.ax{font-size:11px;fill:#333}.tg{fill:#006B4F}
.target{fill:#009E73;fill-opacity:.18}
.g-in{fill:#0072B2}.g-low{fill:#D55E00}.g-high{fill:#E69F00;stroke:#7a5400;stroke-width:.8}.g-off{fill:none;stroke:#555;stroke-width:1.5}
.b-sched{fill:#0072B2;fill-opacity:.3;stroke:#0072B2;stroke-width:1}
.b-temp{fill:url(#dots-temp);stroke:#CC79A7;stroke-width:1.5;stroke-dasharray:4 2}
.b-susp{fill:url(#hatch-susp);stroke:#D55E00;stroke-width:1}
.b-unknown{fill:none;stroke:#555;stroke-dasharray:1 2}
.bolus path,.bolus rect{fill:#0072B2}.bolus text{font-size:10px;text-anchor:middle;fill:#111}
.alarm path{fill:#D55E00}.alarm text{font-size:9px;font-weight:700;fill:#fff;text-anchor:middle}
.event{fill:#fff;stroke:#333;stroke-width:1.5}
.schedules{display:flex;flex-wrap:wrap;gap:1em}.schedule{margin:0}.schedule-chart{width:290px;height:auto;display:block}
.sched-line{fill:none;stroke:#0072B2;stroke-width:2}
.settings-tables{display:flex;flex-wrap:wrap;gap:0 2em;align-items:flex-start}
.page-one h2{font-size:1.15em;margin:.7em 0 .2em}.page-one h3{font-size:.95em;margin:.3em 0 .1em}
.p1-grid{display:grid;grid-template-columns:1fr 1.4fr;gap:0 1.5em;align-items:start}
.ranges{display:grid;grid-template-columns:1fr;gap:.2em}.range-bar{width:100%;height:1.6em;display:block;border:1px solid #333}
.range-list{list-style:none;margin:0;padding:0;font-size:.9em}.range-list li{margin:.05em 0}
.swatch{display:inline-block;width:1.1em;height:.8em;margin-right:.3em;vertical-align:middle;border:1px solid #333}
.r-vlow{fill:url(#pat-vlow);background:repeating-linear-gradient(45deg,#8F2D00 0 2px,#D55E00 2px 4px)}
.r-low{fill:url(#pat-low);background:repeating-linear-gradient(45deg,#fff 0 2px,#D55E00 2px 4px)}
.r-in{fill:#009E73;background:#009E73}
.r-high{fill:url(#pat-high);background:radial-gradient(#7a5400 30%,#E69F00 35%) 0 0/4px 4px}
.r-vhigh{fill:url(#pat-vhigh);background:repeating-linear-gradient(90deg,#7a5400 0 2px,#E69F00 2px 4px)}
span.swatch.iqr{background:#56B4E9;opacity:.6}span.swatch.median{height:0;border:0;border-top:3px solid #0072B2}span.swatch.target{background:#009E73;opacity:.3}
span.swatch.t-basal{background:#56B4E9}span.swatch.t-bolus{background:repeating-linear-gradient(45deg,#0072B2 0 2px,#fff 2px 4px)}
.tod-chart,.trend-chart{width:100%;height:auto;display:block}.tod-chart .ax{font-size:15px}td.lg-total,.nw{white-space:nowrap}.tod-wrap{display:grid;grid-template-columns:1.5fr 1fr;gap:0 1em;align-items:start}
.iqr{fill:#56B4E9;fill-opacity:.55}.median{stroke:#0072B2;stroke-width:3}.tod-dots{stroke:#222;stroke-width:1.3;stroke-opacity:.7;fill:none}
.t-basal{fill:#56B4E9;stroke:#0072B2;stroke-width:.5}.t-bolus{fill:url(#pat-bolus);stroke:#0072B2;stroke-width:.5}
.unknown{font-weight:700;fill:#555;color:#555;font-size:13px}
table.compact{font-size:.8em}table.compact td,table.compact th{padding:0 .4em;text-align:right;white-space:nowrap}table.compact td:first-child{text-align:left}
figure.trend{margin:.3em 0}figure.trend figcaption{font-size:.85em;font-weight:600}
table.logbook{font-size:.8em;width:100%}table.logbook td:first-child{white-space:nowrap}.lg{margin-right:.25em}
.lg.r-vlow,.lg.r-low,.lg.r-in,.lg.r-high,.lg.r-vhigh{background:none;font-weight:600}
.lg.r-vlow{color:#8F2D00}.lg.r-low{color:#B34A00}.lg.r-in{color:#006B4F;font-weight:400}.lg.r-high{color:#7a5400}.lg.r-vhigh{color:#5c3d00}.lg-off{color:#555}
tr.lg-empty td{color:#555;font-style:italic}
details.older>summary{font-weight:600;font-size:1.1em;cursor:pointer;margin:.8em 0}
@media print{@page{margin:1cm}*{-webkit-print-color-adjust:exact;print-color-adjust:exact}body{margin:0;max-width:none;font-size:8pt}h2{break-after:avoid}
.page-one{break-after:page}.page-one h1{font-size:1.3em;margin:0}.page-one h2{font-size:1.05em;margin:.35em 0 .1em}
.page-one dl.facts{grid-template-columns:max-content 1fr max-content 1fr}.tod-chart{width:100%}.trend-chart{width:100%;max-height:3.6cm}.page-one .legend{font-size:7pt}.page-one dl.figures{gap:0 .8em}.range-bar{height:1.1em}
#logbook tr{break-inside:avoid}
.day{padding-top:0}.day h3{margin:.2em 0 0}.day-chart{width:16cm}.day-text{font-size:7.5pt;margin:0}
table.events{font-size:7pt;margin:.1em 0}table.events td,table.events th{padding:0 .3em}
details.older::details-content{content-visibility:visible;display:block}details.older>summary{list-style:none}}
)CSS";

}  // namespace vessilo::report
