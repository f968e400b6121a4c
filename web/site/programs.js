// The seven programs as the pages show them: what each does, and a
// command line to start from (the programs ask for what it leaves out).
export const PROGRAMS = [
  { name: 'opt3', args: 'eil51.lst eil51.sol eil51.dis eil51.xy',
    does: 'Local-search workbench: random restarts improved by best-improvement 3-OPT moves, animated, with a TOP TEN board.',
    keys: 'SPACE steps one run, any other letter lets the runs follow each other, G switches between the animation and the TOP TEN board, ESC stops and writes the report; any key at B Y E ends it.' },
  { name: 'opt2', args: 'eil51.lst eil51.sol eil51.dis eil51.xy',
    does: 'The same workbench with 2-OPT moves, starting on the TOP TEN board.',
    keys: 'SPACE steps one run, any other letter lets the runs follow each other, G switches views, ESC stops and writes the report; any key at B Y E ends it.' },
  { name: 'bbtsp', args: 'gr17.lst gr17.sol gr17.dis',
    does: 'Exact branch and bound for up to 50 nodes; with --bound 1tree (symmetric matrices) the 1-tree bound, up to 100 nodes. Proves the optimum and adds it to the solutions file.',
    keys: 'Any key at "Press any key" starts the search.' },
  { name: 'enumerat', args: 'check burma14 check',
    does: 'Exact enumeration of every tour through node 1, for up to 20 nodes. Takes three base names: list, problem, solutions.',
    keys: 'Any key at "Press any key" starts the enumeration.' },
  { name: 'display', args: 'eil51',
    does: 'Shows the tours of NAME.sol over the points of NAME.xy, one picture per Enter.',
    keys: 'Enter shows the next tour; ESC or q ends.' },
  { name: 'scatter', args: 'test 10 1000',
    does: 'Writes NAME.xy with random points: N points in 0..M.',
    keys: '' },
  { name: 'tspconv', args: 'xy test',
    does: 'Makes a problem\'s files from coordinates (xy NAME) or TSPLIB files (import FILE), and TSPLIB files from the suite\'s (export NAME, tour FILE NAME).',
    keys: '' },
];

export function programNamed(name) {
  return PROGRAMS.find(p => p.name === name);
}
