# SPDX-FileCopyrightText: 2026 okonh developers
# SPDX-License-Identifier: MIT
# fish completion for okonh.

# The words of a look-up are codes, not files; those of an import (of the classifier or of the
# key) are the files to read.
complete -c okonh -f
complete -c okonh -n '__fish_contains_opt import import-key' -F

complete -c okonh -l names -d 'Print only the branch names'
complete -c okonh -l enterprises -d 'Print only the kinds of enterprises'
complete -c okonh -l json -d 'Print one JSON object (with --find: a JSON array)'
complete -c okonh -l per-code -d 'One record per code of the query'
complete -c okonh -l format -x -a 'tsv json csv' -d 'Output form of --per-code, --find and --export'
complete -c okonh -l input -r -F -d 'Read one query a line from a file (- for standard input)'
complete -c okonh -l find -d 'Find the branches by the words of their names and lists'
complete -c okonh -l limit -x -d 'With --find, print at most N branches'
complete -c okonh -l tree -x -a 'codes names' -d 'Print the branch tree'
complete -c okonh -l export -d 'Print every record of the tables in use, in the per-code form'
complete -c okonh -l data-report -d 'Print which tables are in use and where they come from'
complete -c okonh -s h -l help -d 'Print the help'
complete -c okonh -s V -l version -d 'Print the version'

complete -c okonh -l import -d 'Import the classifier from the files given'
complete -c okonh -l dry-run -d 'With --import, report what it would do and write nothing'
complete -c okonh -l input-format -x -a 'text csv tsv dbf html xls xlsx ods doc docx rtf pdf' -d 'Format of the files to import'
complete -c okonh -l encoding -x -a 'utf-8 windows-1251 cp866 koi8-r' -d 'Encoding of the files to import'
complete -c okonh -l layout -x -a 'table names' -d 'How a text of codes is laid out'
complete -c okonh -l code-column -x -d 'Column of the codes, by header or number'
complete -c okonh -l check-digit-column -x -d 'Column of the check digits, by header or number'
complete -c okonh -l name-column -x -d 'Column of the names, by header or number'
complete -c okonh -l enterprises-column -x -d 'Column of the enterprise lists, by header or number'
complete -c okonh -l ends-whole -d 'A published text ends with a whole record'
complete -c okonh -l introduction -r -F -d 'A plain text file with the introduction'
complete -c okonh -l forget-import -d 'Go back to the compiled-in tables'

complete -c okonh -l import-key -d 'Import the OKONH to OKVED transition key from the files given'
complete -c okonh -l edition -x -a '2001 2007 2014' -d "The OKVED edition of the key's codes"
complete -c okonh -l forget-key -d 'Remove the imported transition key'
complete -c okonh -l from-okved -d 'The OKONH codes the key leads the OKVED codes given to'
