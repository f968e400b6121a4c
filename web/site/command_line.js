// The command line field split into arguments as a shell would for plain
// words: blanks separate, double or single quotes keep blanks in a name.
export function splitCommandLine(text) {
  const args = [];
  let word = null;
  let quote = null;
  for (const ch of text) {
    if (quote) {
      if (ch === quote) quote = null;
      else word += ch;
    } else if (ch === '"' || ch === "'") {
      quote = ch;
      word = word ?? '';
    } else if (/\s/.test(ch)) {
      if (word !== null) args.push(word);
      word = null;
    } else {
      word = (word ?? '') + ch;
    }
  }
  if (quote) throw new Error(`a ${quote} is not closed`);
  if (word !== null) args.push(word);
  return args;
}
